// A dialog's widgets made from its template. Dialog units follow the
// dialog font: a horizontal unit is a quarter of the average character
// width, a vertical unit an eighth of the character height.
#pragma once

#include "framework/res/resource_tables.h"

#include <QSize>
#include <functional>

class QDialog;

// Called with a push button's id when it is clicked.
using ButtonHandler = std::function<void(int id)>;

// Sizes the dialog and adds its controls in template order (the tab
// order); each control is named ControlObjectName(id).
void BuildDialog(QDialog* dialog, const DialogResource& resource, const ButtonHandler& onButton);

// Dialog units to pixels for the dialog's font.
QSize DialogUnitsToPixels(const QDialog* dialog, int cx, int cy);
