// The places a connection keeps for the call sites that remember something on it
// (statement_cache.h): one place a site, found by the site's address, gone with the connection.
// The connection's private part holds one; nothing here needs a connection.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace qorv {

class Connection;
class StatementCacheStore;

// What call sites keep on `conn`, let go as it closes. Throws DbError when the connection is not
// open.
StatementCacheStore& placesOf(const Connection& conn);

// What the sites keep on one connection: a place for each site, found by the site's address.
class StatementCacheStore
{
public:
    struct Place
    {
        virtual ~Place() = default;
    };

    // The place of `site`, made empty the first time; a site always asks for the same type.
    template <typename P> P& place(const void* site)
    {
        for (const auto& [s, p] : m_places)
            if (s == site)
                return static_cast<P&>(*p);
        m_places.emplace_back(site, std::make_unique<P>());
        return static_cast<P&>(*m_places.back().second);
    }

private:
    // A few dozen sites at most: compared by address, not hashed.
    std::vector<std::pair<const void*, std::unique_ptr<Place>>> m_places;
};

}   // namespace qorv
