// Shared by the modal dialog box and its keyboard handling.
#pragma once
#include "platform/user.h"

#include <functional>
#include <vector>

class QEventLoop;

struct DlgInfo {
    DLGPROC proc = nullptr;
    std::vector<HWND> items;   // the controls in template order
    bool ended = false;
    INT_PTR result = 0;
    QEventLoop *loop = nullptr;
};

// The dialog box `h` is, or nullptr.
DlgInfo *dlgInfo(HWND h);
// The dialog box that `h` is or lies in, or 0.
HWND dialogOf(HWND h);
// The key handling of dialog boxes (installed when the first dialog opens).
bool dialogKey(HWND focus, UINT vk, bool shift);
// Focus as the dialog manager gives it: an edit field gets all its text selected.
void dialogSetFocus(HWND ctl);
// The bracket of every modal window (the dialog box, the save dialog, the message
// box): remembers the focus, lets `prepare` (when given) place it in the new
// window, disables the owner while `loop` runs in the modal count, then gives
// `back` (the owner, or the window to return to when there is none) the keyboard
// back.
void runModal(HWND owner, HWND back, const std::function<void()> &prepare, const std::function<void()> &loop);
// After a modal window owned by `owner` closes: the owner active and enabled
// again; a dialog box gets back the control that had the focus (`before`), any
// other window takes the focus itself.
void returnToOwner(HWND owner, bool reenable, HWND before);
// The first control that Tab reaches, or 0.
HWND firstTabItem(HWND dlg);
