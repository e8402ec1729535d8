#pragma once

// A list window or condition dialog that is only its options (and its name), declared as one
// alias: `using Xs_C_ConsignList = NamedListWindow<"Xs_C_ConsignList", &deliveryNoteListOptions>;`,
// `using KF_FrmGliad = OptionsListWindow<&journalOptions>;`. The options come from a function of
// no argument or of the library's frame; the name becomes the window's object name (without
// one the family's own name stays).
//
// A list and its dialog that are only their options and are named as their classes are declared
// in a line, with the two functions of options:
// `QORV_NAMED_LIST(salesOrderListOptions, salesOrderQueryOptions, frmXSDDCX, frmXSDDCXTJ);`.

#include "common/forms/doclist/document_list_window.h"
#include "common/forms/doclist/query_dialog.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace qorv {

// A window's name as a template argument.
template <std::size_t N> struct WindowName
{
    constexpr WindowName(const char (&name)[N]) { std::copy_n(name, N, chars); }
    QString text() const { return QString::fromLatin1(chars, N - 1); }
    char chars[N] {};
};

// The list options of `Options`, a function of no argument or of the frame.
template <auto Options> DocumentListOptions listOptionsOf(LibraryFrame& frame)
{
    if constexpr (std::is_invocable_v<decltype(Options), LibraryFrame&>)
        return Options(frame);
    else
        return Options();
}

template <auto Options> class OptionsListWindow : public DocumentListWindow
{
public:
    explicit OptionsListWindow(LibraryFrame& frame) : DocumentListWindow(frame, listOptionsOf<Options>(frame)) { }
};

template <auto Options> class OptionsQueryDialog : public QueryDialog
{
public:
    OptionsQueryDialog(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, Options()) { }
};

template <WindowName Name, auto Options> class NamedListWindow : public DocumentListWindow
{
public:
    explicit NamedListWindow(LibraryFrame& frame) : DocumentListWindow(frame, listOptionsOf<Options>(frame))
    {
        setObjectName(Name.text());
    }
};

template <WindowName Name, auto Options> class NamedQueryDialog : public QueryDialog
{
public:
    NamedQueryDialog(LibraryFrame& frame, QWidget* list) : QueryDialog(frame, list, Options())
    {
        setObjectName(Name.text());
    }
};

}   // namespace qorv

// The options of a list and of its dialog, and the list window `List` and dialog `Query` made of
// them, each with its class name as its object name.
#define QORV_NAMED_LIST(listOptions, queryOptions, List, Query)                                                        \
    DocumentListOptions listOptions();                                                                                 \
    QueryDialogOptions queryOptions();                                                                                 \
    using List = NamedListWindow<#List, &listOptions>;                                                                 \
    using Query = NamedQueryDialog<#Query, &queryOptions>
