// A function that sees a widget's events first, for windows that change how
// a standard control reacts (typed characters, clicks).
#pragma once

#include <QObject>
#include <functional>

class EventHook : public QObject {
  public:
    using Handler = std::function<bool(QEvent*)>;
    // Lives as a child of watched; handler returns true to stop the event.
    EventHook(QObject* watched, Handler handler) : QObject(watched), m_handler(std::move(handler)) {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override { return m_handler(event); }

  private:
    Handler m_handler;
};
