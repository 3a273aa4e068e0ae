#include "tests/support/report_templates.h"

#include "platform/report/rtf_document.h"
#include "platform/text/program_error.h"

#include <QStringList>

namespace kvtest {

namespace {

struct Para {
    const kv::rtf::Paragraph* paragraph = nullptr;
    bool inCell = false;
    QString cellText; // the whole cell's text when in a cell
};

QString cellText(const kv::rtf::Cell& cell)
{
    QStringList parts;
    for (const kv::rtf::Paragraph& p : cell.paragraphs)
        parts << p.visibleText();
    return parts.join(QLatin1Char('\n'));
}

std::vector<Para> paragraphsInOrder(const kv::rtf::Model& model)
{
    std::vector<Para> out;
    for (const kv::rtf::Section& section : model.sections)
        for (const kv::rtf::Block& block : section.blocks) {
            if (const auto* p = std::get_if<kv::rtf::Paragraph>(&block)) {
                out.push_back({p, false, {}});
            } else if (const auto* t = std::get_if<kv::rtf::Table>(&block)) {
                for (const kv::rtf::Row& row : t->rows)
                    for (const kv::rtf::Cell& cell : row.cells) {
                        const QString text = cellText(cell);
                        for (const kv::rtf::Paragraph& cp : cell.paragraphs)
                            out.push_back({&cp, true, text});
                    }
            }
        }
    return out;
}

// True when the positions [from, to) of the paragraph lie inside one text run.
bool withinOneRun(const kv::rtf::Paragraph& p, int from, int to)
{
    int pos = 0;
    for (const kv::rtf::Inline& item : p.items) {
        const int len = item.length();
        if (from >= pos && to <= pos + len)
            return item.kind == kv::rtf::Inline::Kind::Text;
        pos += len;
    }
    return false;
}

} // namespace

std::vector<TemplateMarker> scriptMarkers(const ReportScript& script)
{
    std::vector<TemplateMarker> out;
    for (const ReportStep& step : script) {
        if (step.markerText().isEmpty())
            continue;
        const bool cell = step.kind() == ReportStep::Kind::Table || step.kind() == ReportStep::Kind::Cells;
        out.push_back({step.markerText(), cell});
    }
    return out;
}

::testing::AssertionResult templateMatches(const QString& templatePath, const ReportScript& script)
{
    return templateMatches(templatePath, scriptMarkers(script));
}

::testing::AssertionResult templateMatches(const QString& templatePath, const std::vector<TemplateMarker>& markers)
{
    kv::RtfDocument doc;
    try {
        doc = kv::RtfDocument::load(templatePath);
    } catch (const ProgramError& e) {
        return ::testing::AssertionFailure() << e.message().toStdString();
    }
    QStringList problems;
    std::size_t next = 0;
    int stars = 0;
    for (const Para& para : paragraphsInOrder(doc.model())) {
        const QString text = para.paragraph->visibleText();
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('*'))
                continue;
            ++stars;
            if (next >= markers.size()) {
                problems << QStringLiteral("a \"*\" beyond the script's markers in \"%1\"").arg(text);
                continue;
            }
            const TemplateMarker& m = markers[next++];
            const int from = i + 1 - int(m.marker.size());
            if (from < 0 || text.mid(from, m.marker.size()) != m.marker) {
                problems << QStringLiteral("marker %1 expected, found \"*\" in \"%2\"").arg(m.marker, text);
                continue;
            }
            if (from > 0 && text.at(from - 1).isLetterOrNumber())
                problems << QStringLiteral("marker %1 is part of a longer word in \"%2\"").arg(m.marker, text);
            if (!withinOneRun(*para.paragraph, from, i + 1))
                problems << QStringLiteral("marker %1 is split over runs").arg(m.marker);
            if (m.inTableCell && (!para.inCell || para.cellText.trimmed() != m.marker))
                problems << QStringLiteral("marker %1 does not stand alone in a table cell").arg(m.marker);
        }
    }
    if (next < markers.size()) {
        QStringList missing;
        for (std::size_t k = next; k < markers.size(); ++k)
            missing << markers[k].marker;
        problems << QStringLiteral("missing markers: %1").arg(missing.join(QStringLiteral(", ")));
    }
    if (problems.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << templatePath.toStdString() << " (" << stars << " \"*\"): "
                                         << problems.join(QStringLiteral("; ")).toStdString();
}

} // namespace kvtest
