// The Qt side of a frame window: the main window that hands its closing,
// sizing and status prompts to the frame, and the filter that turns key
// presses in the frame into accelerator commands.
#pragma once

#include <QMainWindow>

class CFrameWnd;
struct AcceleratorTable;

class FrameWidget : public QMainWindow {
  public:
    explicit FrameWidget(CFrameWnd* frame);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    CFrameWnd* m_frame;
};

// Watches the application's key presses; those that reach a widget of the
// frame's window and match the table become the table's commands and go
// no further. Keys pressed in dialogs and open menus are left alone.
class AcceleratorFilter : public QObject {
  public:
    AcceleratorFilter(CFrameWnd* frame, const AcceleratorTable* table);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CFrameWnd* m_frame;
    const AcceleratorTable* m_table;
};
