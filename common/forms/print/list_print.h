#pragma once

#include <QString>
#include <memory>

#include "common/forms/print/grid_print.h"
#include "common/forms/print/print_profile.h"

class QWidget;

namespace qorv {

class Connection;
class DY_Dyymsz;
class DY_Tybbyldy;
class Grid;
class LibraryFrame;

// How a list window prints: it makes one ListPrinter when it loads (with its
// report code, which reads the report's page setup on first use) and keeps it
// for its lifetime; its toolbar keys "ymsz", "yl" and "dy" go to handleKey.
// The page setup window and the preview are made when first asked for, so that
// a list the clerk only reads holds neither of their widgets.
//
//   ListPrinter printer_{frame, "Gy_Department", this};   // the library's build, operator and company
//   ...
//   void onToolbar(const QString& key) { if (printer_.handleKey(key, *grid, windowTitle())) return; ... }
class ListPrinter
{
public:
    ListPrinter(Connection* conn, const QString& reportCode, const PrintProfile& profile, QWidget* parent = nullptr);
    // The printer of a library's list: PrintProfile::of(frame), the frame's
    // current connection (kept open), and the preview's help key opening the
    // library's help file.
    ListPrinter(LibraryFrame& frame, const QString& reportCode, QWidget* parent = nullptr);
    ~ListPrinter();

    DY_Dyymsz& pageSetupForm();
    DY_Tybbyldy& previewWindow();

    // "ymsz": the page setup window, modally.
    void showPageSetup();
    // "yl" and "dy": the list copied for print, one header line on the left
    // (" " unless the list gives its own, such as the condition it shows), no
    // footer, the caption as title; shown in the preview, or handed to the
    // print options (after which the preview is unloaded).
    GridPrintResult preview(const Grid& list, const QString& caption, const QString& header = QStringLiteral(" "));
    GridPrintResult print(const Grid& list, const QString& caption, const QString& header = QStringLiteral(" "));
    // The same with header lines of the list's own (a report's conditions, line by line).
    GridPrintResult preview(const Grid& list, const QString& caption, const QList<PrintLine>& headers);
    GridPrintResult print(const Grid& list, const QString& caption, const QList<PrintLine>& headers);
    // True when the key was one of the three.
    bool handleKey(const QString& key, const Grid& list, const QString& caption,
                   const QList<PrintLine>& headers = {PrintLine {QStringLiteral(" "), 0}});

private:
    std::shared_ptr<Connection> conn_;   // kept open while the windows below use it
    // What the two windows are made with, as the constructor was given it.
    Connection* setupConn_ = nullptr;
    QString reportCode_;
    PrintProfile profile_;
    const LibraryFrame* frame_ = nullptr;   // the library's preview (its help key), or none
    QWidget* parent_ = nullptr;
    std::unique_ptr<DY_Dyymsz> setup_;
    std::unique_ptr<DY_Tybbyldy> preview_;
};

}   // namespace qorv
