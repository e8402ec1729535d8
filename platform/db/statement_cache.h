// What a call site puts together for its statements, made once for each key on a connection and
// kept there until the connection closes.
//
// A statement sent for every document (a multi-row insert of its lines, an IN list of its
// materials, an update returning the columns a kind reads) is put together from pieces that
// differ by the kind or by a count. Made anew each call, the text costs its concatenations, and
// the connection's own cache of prepared statements then finds the statement by a text it has
// never seen the storage of. Kept, the same text comes back each call, its storage shared. What
// a site keeps may also be what its texts are made from (the columns of a kind's lines).
//
//   static const StatementCache<StatementShape, QString> inserts;   // one a call site
//   conn.exec(inserts.of(conn, {columns, rows}, [&] { return insertText(columns, rows); }), values);
//
// The site's object is only its name: what it keeps lives on the connection (placesOf()),
// one place a site found by the object's address, so two connections of one thread keep their
// own, and a connection closed and opened again starts with nothing kept (a text may follow from
// the engine). A connection is used from the thread that opened it, so nothing is shared between
// threads. The reference `of()` hands out stays valid until the same site is asked again on that
// connection, or the connection closes.
#pragma once

#include "platform/db/connection_places.h"

#include <QString>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qorv {

// The key of a text that differs by a shape (a kind's columns, a condition) and a count (rows,
// placeholders). The count is compared first: it is the cheap one.
struct StatementShape
{
    QString shape;
    int count = 0;

    bool operator==(const StatementShape& other) const { return count == other.count && shape == other.shape; }
};

// One yes/no a call site keeps on each connection: false on a connection that has not set it,
// and gone when the connection closes (what a login found once, asked no more while it is open).
//
//   static const ConnectionFlag found;
//   if (!found.of(conn)) found.of(conn) = askTheServer(conn);
class ConnectionFlag
{
public:
    bool& of(const Connection& conn) const { return placesOf(conn).place<Kept>(this).value; }

private:
    struct Kept : StatementCacheStore::Place
    {
        bool value = false;
    };
};

// One call site's cache: a Value made from each Key by the site's `make()`; the Values of the
// last `Max` keys are kept, the one made first let go for a new one. `Same` says whether two keys
// mean the same Value.
template <typename Key, typename Value, std::size_t Max = 32, typename Same = std::equal_to<Key>> class StatementCache
{
    static_assert(Max > 0);

public:
    template <typename Make> Value& of(const Connection& conn, const Key& key, Make make) const
    {
        Kept& kept = placesOf(conn).template place<Kept>(this);
        const Same same;
        for (auto& [k, v] : kept.entries)
            if (same(k, key))
                return v;
        if (kept.entries.size() >= Max)
            kept.entries.pop_front();
        kept.entries.emplace_back(key, make());
        return kept.entries.back().second;
    }

private:
    struct Kept : StatementCacheStore::Place
    {
        std::deque<std::pair<Key, Value>> entries;
    };
};

}   // namespace qorv
