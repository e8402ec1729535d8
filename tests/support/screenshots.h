#pragma once

// Pictures of windows for a look by eye: with QORV_SCREENSHOT_DIR set, keepShot saves `w` as
// <name>.png in that folder (made when missing); without it nothing is written, so a test run
// leaves no files behind.
//
//   qorv::test::keepShot(*list, "receipt_list");

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace qorv::test {

inline QString screenshotDir() { return qEnvironmentVariable("QORV_SCREENSHOT_DIR"); }

// A picture composed by the test itself (several pages of a window side by side), kept as keepShot keeps one.
inline void keepImage(const QImage& image, const QString& name)
{
    const QString dir = screenshotDir();
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

inline void keepShot(QWidget& w, const QString& name)
{
    if (!screenshotDir().isEmpty())
        keepImage(w.grab().toImage(), name);
}

// A printed page written to a PDF file, kept there as <name>.pdf likewise.
inline void keepPdf(const QString& pdf, const QString& name)
{
    const QString dir = screenshotDir();
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const QString kept = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    QFile::remove(kept);
    QFile::copy(pdf, kept);
}

}   // namespace qorv::test
