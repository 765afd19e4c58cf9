/*
 * Ties the options pane to its dialog resource, IDD_OPTION_SETTINGS.
 */
#include "viewer/watermark/option_settings_dlg.h"

#include "viewer/res/strings.h"

COptionSettingsDlg::COptionSettingsDlg() : CDialog(IDD_OPTION_SETTINGS) {}
