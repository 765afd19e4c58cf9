/*
 * Runs template-based dialogs on top of QDialog and moves data between controls and members.
 * MakeWidget builds and attaches the widget, then OnInitDialog loads the controls through
 * UpdateData and DoDataExchange. Button clicks, Enter, Escape and the close box become WM_COMMAND
 * messages, with IDOK and IDCANCEL ending up in OnOK and OnCancel, whose defaults finish in
 * EndDialog. CDataExchange carries the direction, the failure flag and the last prepared control
 * through one exchange, so its steps depend on their order.
 */
#include "framework/dialog/dialog.h"

#include "framework/app/afx_message_box.h"
#include "framework/app/win_app.h"
#include "framework/dialog/dialog_builder.h"
#include "framework/res/standard_ids.h"
#include "platform/user/message_box.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Hands Enter, Escape and the close box to the dialog's handlers.
class DialogWidget : public QDialog {
  public:
    DialogWidget(CDialog* dialog, QWidget* owner) : QDialog(owner), m_dialog(dialog) {}
    // Neither override closes the widget itself, so a derived OnOK can keep the dialog open;
    // closing happens in EndDialog through done().
    void accept() override { m_dialog->SendMessage(WM_COMMAND, IDOK, 0); }
    void reject() override { m_dialog->SendMessage(WM_COMMAND, IDCANCEL, 0); }

  private:
    CDialog* m_dialog;
};

// Where the focus goes when initialisation leaves it to the system: the
// first control in the tab order.
void FocusFirstControl(QDialog* dialog) {
    // Qt lists children in the order they were created, which is the template order; children that
    // are not widgets fail the cast and are skipped.
    for (QObject* child : dialog->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParent(parent) {}

QDialog* CDialog::MakeWidget(QWidget* owner) {
    const DialogResource* resource = FindDialogResource(m_nIDTemplate);
    if (!resource)
        return nullptr;
    auto* widget = new DialogWidget(this, owner);
    BuildDialog(widget, *resource, [this](int id) { SendMessage(WM_COMMAND, id, 0); });
    AttachWidget(widget);
    return widget;
}

int CDialog::DoModal() {
    if (!AfxCanShowDialogs())
        return IDCANCEL;
    CWnd* owner = m_pParent ? m_pParent : AfxGetMainWnd();
    QDialog* widget = MakeWidget(owner ? owner->GetWidget() : nullptr);
    if (!widget)
        return -1;
    m_bModal = true;
    // FALSE means the override has placed the focus itself, so it is left alone.
    if (OnInitDialog())
        FocusFirstControl(widget);
    int result = widget->exec();
    m_bModal = false;
    DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_pParent = parent;
    QDialog* widget = MakeWidget(parent ? parent->GetWidget() : nullptr);
    if (!widget)
        return FALSE;
    // Owned by the parent, yet a window of its own.
    widget->setWindowFlag(Qt::Window);
    m_bModal = false;
    if (OnInitDialog())
        FocusFirstControl(widget);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange leaves the dialog open for the user to correct the entry.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    auto* widget = static_cast<QDialog*>(GetWidget());
    if (!widget)
        return;
    if (m_bModal)
        widget->done(result);
    else
        widget->hide();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word is the control id and the high word a notification code, 0 for a plain click.
    // MakeWidget sends just the id, so IDOK arrives as 1 with a high word of 0; other codes from
    // the same control go to the base class.
    if (HIWORD(wParam) == 0 && LOWORD(wParam) == IDOK) {
        OnOK();
        return TRUE;
    }
    if (HIWORD(wParam) == 0 && LOWORD(wParam) == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

QWidget* CDialog::GetDlgItem(int id) const {
    QWidget* widget = GetWidget();
    return widget ? widget->findChild<QWidget*>(ControlObjectName(id)) : nullptr;
}

std::string CDialog::GetDlgItemText(int id) const {
    QWidget* control = GetDlgItem(id);
    // Controls of any other type, and ids without a control, read as an empty string.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text().toStdString();
    if (auto* text = qobject_cast<QPlainTextEdit*>(control))
        return text->toPlainText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text().toStdString();
    return {};
}

void CDialog::SetDlgItemText(int id, const std::string& text) {
    QWidget* control = GetDlgItem(id);
    QString value = QString::fromStdString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(value);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(value);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(value);
}

QWidget* CDataExchange::PrepareCtrl(int id) {
    m_lastControl = m_pDlgWnd->GetDlgItem(id);
    m_bEditLastControl = false;
    return m_lastControl;
}

QWidget* CDataExchange::PrepareEditCtrl(int id) {
    PrepareCtrl(id);
    m_bEditLastControl = true;
    return m_lastControl;
}

void CDataExchange::Fail() {
    m_bFailed = TRUE;
    // While loading, a failure only stops the later steps; the focus moves only when the user's
    // input is being saved.
    if (!m_bSaveAndValidate || !m_lastControl)
        return;
    m_lastControl->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(m_lastControl); edit && m_bEditLastControl)
        edit->selectAll();
}

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
    if (dx->m_bFailed)
        return;
    dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = dx->m_pDlgWnd->GetDlgItemText(id);
    else
        dx->m_pDlgWnd->SetDlgItemText(id, value);
}

// Fail acts on the control prepared last, so this check belongs right after the DDX_Text of the
// same value.
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int count) {
    if (dx->m_bFailed || !dx->m_bSaveAndValidate)
        return;
    // Counts UTF-16 units after conversion, not the bytes of the string: "é" is two bytes in UTF-8
    // but counts once. With a count of 3, "abc" passes and "abcd" fails.
    if (QString::fromStdString(value).size() > count) {
        AfxMessageBox("Enter no more than " + std::to_string(count) + " characters.", MB_OK);
        dx->Fail();
    }
}
