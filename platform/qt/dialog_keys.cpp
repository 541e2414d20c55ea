// The keyboard of dialog boxes: Tab and Shift+Tab through the tab stops in
// template order, the arrow keys within a group, Enter for the focused or the
// default push button, Escape for cancel.
#include "platform/qt/dialog.h"
#include "platform/qt/qwin.h"

#include <cstring>

namespace {

LONG_PTR styleOf(HWND h) { return GetWindowLongA(h, GWL_STYLE); }

bool isClass(HWND h, const char *cls)
{
    const char *c = classNameOf(h);
    return c && std::strcmp(c, cls) == 0;
}

UINT buttonType(HWND h) { return isClass(h, "BUTTON") ? (UINT)(styleOf(h) & BS_TYPEMASK) : 0xFFFFFFFFu; }

bool isRadio(HWND h)
{
    UINT t = buttonType(h);
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

bool isPushButton(HWND h)
{
    UINT t = buttonType(h);
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
}

// Before the dialog is shown its controls are not visible on screen yet; what
// counts then is their own visibility style.
bool usable(HWND dlg, HWND c)
{
    bool visible = IsWindowVisible(dlg) ? IsWindowVisible(c) : (styleOf(c) & WS_VISIBLE) != 0;
    return visible && IsWindowEnabled(c);
}

// A group runs from a WS_GROUP control (or the first control) up to the next one.
void groupOf(const std::vector<HWND> &items, size_t i, size_t *begin, size_t *end)
{
    size_t b = i;
    while (b > 0 && !(styleOf(items[b]) & WS_GROUP))
        --b;
    size_t e = i + 1;
    while (e < items.size() && !(styleOf(items[e]) & WS_GROUP))
        ++e;
    *begin = b;
    *end = e;
}

// Tab stops are the template's WS_TABSTOP controls. A radio group that has one is
// entered at its checked button (at its tab stop while none is checked); a group
// without one is reached by the arrow keys only.
bool isTabStop(const std::vector<HWND> &items, size_t i)
{
    HWND c = items[i];
    if (!isRadio(c))
        return (styleOf(c) & WS_TABSTOP) != 0;
    size_t b, e;
    groupOf(items, i, &b, &e);
    bool groupStop = false, anyChecked = false;
    for (size_t k = b; k < e; ++k) {
        if (!isRadio(items[k]))
            continue;
        groupStop = groupStop || (styleOf(items[k]) & WS_TABSTOP);
        anyChecked = anyChecked || SendMessageA(items[k], BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    if (!groupStop)
        return false;
    if (anyChecked)
        return SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return (styleOf(c) & WS_TABSTOP) != 0;
}

int indexOf(const std::vector<HWND> &items, HWND h)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == h)
            return (int)i;
    return -1;
}

HWND nextTabItem(HWND dlg, HWND from, bool back)
{
    DlgInfo *d = dlgInfo(dlg);
    if (!d || d->items.empty())
        return nullptr;
    const std::vector<HWND> &items = d->items;
    int n = (int)items.size();
    int i = indexOf(items, from);
    if (i < 0)
        i = back ? n : -1;
    for (int step = 0; step < n; ++step) {
        i = back ? (i - 1 + n) % n : (i + 1) % n;
        if (IsWindow(items[i]) && isTabStop(items, (size_t)i) && usable(dlg, items[i]))
            return items[i];
    }
    return nullptr;
}

// The next control of the focused one's group that the arrow keys may reach:
// the radio buttons among themselves, the other buttons among themselves.
HWND nextGroupItem(HWND dlg, HWND from, bool back)
{
    DlgInfo *d = dlgInfo(dlg);
    int i = d ? indexOf(d->items, from) : -1;
    if (i < 0)
        return nullptr;
    const std::vector<HWND> &items = d->items;
    size_t b, e;
    groupOf(items, (size_t)i, &b, &e);
    bool radio = isRadio(from);
    int n = (int)(e - b);
    int k = i - (int)b;
    for (int step = 1; step < n; ++step) {
        int j = (int)b + (back ? (k - step + n) % n : (k + step) % n);
        HWND c = items[j];
        if (!IsWindow(c) || !usable(dlg, c))
            continue;
        if (radio ? isRadio(c) : (buttonType(c) != 0xFFFFFFFFu && buttonType(c) != BS_GROUPBOX && !isRadio(c)))
            return c;
    }
    return nullptr;
}

void command(HWND dlg, int id, HWND ctl)
{
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)ctl);
}

} // namespace

HWND firstTabItem(HWND dlg) { return nextTabItem(dlg, nullptr, false); }

bool dialogKey(HWND focus, UINT vk, bool shift)
{
    HWND dlg = dialogOf(focus);
    DlgInfo *d = dlg ? dlgInfo(dlg) : nullptr;
    if (!d)
        return false;
    switch (vk) {
    case VK_TAB: {
        HWND next = nextTabItem(dlg, focus, shift);
        if (next)
            dialogSetFocus(next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // Edit fields and scroll bars use the arrows themselves.
        if (focus == dlg || !isClass(focus, "BUTTON"))
            return false;
        HWND next = nextGroupItem(dlg, focus, vk == VK_LEFT || vk == VK_UP);
        if (next)
            dialogSetFocus(next);   // an automatic radio button checks itself
        return true;
    }
    case VK_RETURN: {
        if (focus != dlg && isPushButton(focus)) {
            command(dlg, GetDlgCtrlID(focus), focus);
            return true;
        }
        for (HWND c : d->items) {
            if (IsWindow(c) && buttonType(c) == BS_DEFPUSHBUTTON) {
                if (IsWindowEnabled(c))
                    command(dlg, GetDlgCtrlID(c), c);
                return true;
            }
        }
        command(dlg, IDOK, GetDlgItem(dlg, IDOK));
        return true;
    }
    case VK_ESCAPE: {
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            command(dlg, IDCANCEL, cancel);
        return true;
    }
    default:
        return false;
    }
}
