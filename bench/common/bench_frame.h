#pragma once

// A library's frame as a benchmark's windows find it: the suite's shared connection to the
// benchmark's account set and the login date the windows' default conditions are read from.
//
//   bench::BenchFrame frame(Library::Stockvale, set.openShared(), QDate(2026, 5, 20));
//   frame.login().OperatorCode = QStringLiteral("001");   // what a bench sets beside them
//
// Header-only: a bench links the library frame itself.

#include "common/forms/frame/library_frame.h"
#include "common/forms/frame/library_profile.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>

#include <memory>
#include <utility>

namespace qorv::bench {

class BenchFrame : public LibraryFrame
{
public:
    // `operatorCode`, when given, the login's operator.
    BenchFrame(Library library, std::shared_ptr<Connection> connection, const QDate& loginDate,
               const QString& operatorCode = {})
        : LibraryFrame(LibraryProfile::of(library))
    {
        setConnection(std::move(connection));
        login().LoginDate = loginDate;
        if (!operatorCode.isEmpty())
            login().OperatorCode = operatorCode;
    }
};

}   // namespace qorv::bench
