// Statement texts put together once for each shape they take, instead of for every call.
//
// A statement sent for every document (a multi-row insert of its lines, an IN list of its
// materials, an update returning the columns a kind reads) is put together from pieces that
// differ by the kind or by a count. Made anew each call, the text costs its concatenations, and
// the connection's statement cache then finds the prepared statement by a text it has never
// seen the storage of. Kept, the same text comes back each call, its storage shared:
//
//   thread_local StatementTexts inserts;   // one a call site: a shape means that site's text
//   conn.exec(inserts.text(columns, rows, [&] { return insertText(columns, rows); }), values);
//
// A StatementTexts belongs to one thread (thread_local at its call site). The reference it hands
// out stays valid until the same StatementTexts is asked for another text.
#pragma once

#include <QString>

#include <deque>
#include <utility>

namespace qorv {

class StatementTexts
{
public:
    // The text `make()` puts together for `shape` and `count`, made the first time the pair is
    // asked for; the texts of kMaxTexts pairs are kept, the one made first let go for a new one.
    template <typename Make> const QString& text(const QString& shape, int count, Make make)
    {
        return text(shape, QString(), count, make);
    }
    // The same for a shape of two pieces (the columns a statement returns and those it sets),
    // told apart without putting them together.
    template <typename Make> const QString& text(const QString& shape, const QString& more, int count, Make make)
    {
        for (const Entry& e : m_texts)
            if (e.count == count && e.shape == shape && e.more == more)
                return e.text;
        if (m_texts.size() >= kMaxTexts)
            m_texts.pop_front();
        m_texts.push_back({shape, more, count, make()});
        return m_texts.back().text;
    }

private:
    static constexpr std::size_t kMaxTexts = 32;
    struct Entry
    {
        QString shape, more;
        int count = 0;
        QString text;
    };
    std::deque<Entry> m_texts;
};

}   // namespace qorv
