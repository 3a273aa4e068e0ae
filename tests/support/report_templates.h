#pragma once
// The rule every report template keeps, checked against the report's fill script:
// each marker of the script appears once per use, in fill order, as a whole word
// (no letter or digit just before it) lying within one run of text; the marker of
// a table or a cell walk is the whole text of its table cell; no other "*" stands in
// the text.
#include "reports/fill.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace kvtest {

struct TemplateMarker {
    QString marker;
    bool inTableCell = false;
};

// The markers a script searches for, in order (tables and cell walks in a cell).
std::vector<TemplateMarker> scriptMarkers(const ReportScript& script);

// EXPECT_TRUE(templateMatches(p.path("form/otch5.rtf"), script));
::testing::AssertionResult templateMatches(const QString& templatePath, const ReportScript& script);
::testing::AssertionResult templateMatches(const QString& templatePath, const std::vector<TemplateMarker>& markers);

} // namespace kvtest
