#pragma once

#include "htmlmerge/HtmlTokens.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Brings the design view's changes back into the page's source text, and
// nothing else. The browser engine writes a page its own way (implied
// elements, quotes, white space, entity forms), so its writing of the edited
// page is not taken whole: it is compared with its writing of the page as
// loaded, and only the stretches that differ are put into the source, each at
// the place that stretch came from.
//
// Where a stretch cannot be placed with certainty (the engine rebuilt the
// source around it), the engine's writing of the smallest surrounding stretch
// that can be placed is taken instead; where that stretch would take a
// server block along, the source keeps its own text there and the change is
// reported as not applied.
class SourceMerge
{
public:
    struct Result {
        QString text;
        // The changes that could not be applied, as the design view wrote them.
        QStringList kept;
        int exact = 0;   // changes put in at their place
        int widened = 0; // changes taken with the engine's writing around them
    };

    // original: the source as the design view read it; loaded: the engine's
    // writing of it before any edit (server blocks restored).
    void reset(const QString &original, const QString &loaded);
    bool isSet() const { return m_set; }
    void clear();

    // The source with the changes between the loaded and the edited writing.
    Result apply(const QString &edited);

    // Lines the source up with the loaded writing now rather than at the
    // first change (it is done once per load).
    void prepare();

private:
    enum class Edge { Left, Right, At };
    struct Point {
        qsizetype source; // offset in the original
        qsizetype loaded; // offset in the loaded writing it stands for
    };
    struct Edit {
        int firstToken, endToken; // loaded tokens the edit covers
        qsizetype from, to;       // in the original
        qsizetype editedFrom, editedTo;
        bool exact;
        std::optional<QString> written = std::nullopt; // what goes in, when not the edited writing as it stands
    };

    std::optional<qsizetype> boundary(int token, Edge edge) const;
    std::optional<Point> mapPoint(qsizetype pos, Edge edge) const;
    std::optional<qsizetype> insideToken(int token, qsizetype pos, Edge edge, qsizetype &snapped) const;
    int tokenAt(qsizetype pos) const;
    qsizetype loadedStart(int token) const;
    bool sameUnshared(int first, int end, qsizetype from, qsizetype to) const;
    bool holdsServerBlock(qsizetype from, qsizetype to) const;
    QString inserted(const QString &edited, qsizetype from, qsizetype to, bool exact,
                     const std::vector<HtmlTokens::Token> &editedTokens) const;

    bool m_set = false;
    bool m_prepared = false;
    bool m_crlf = false;
    QString m_original;
    QString m_loaded;
    std::vector<HtmlTokens::Token> m_loadedTokens;
    std::vector<HtmlTokens::Token> m_sourceTokens;
    std::vector<int> m_loadedToSource; // per loaded token: its source token or -1
    std::vector<char> m_sourceMatched;
};
