#pragma once
// Every report of the program written on the sample object, as an auditor makes
// them: each family of reports in a program of its own, its documents copied into
// one folder under names of their own, so one LibreOffice run converts them all.
#include "tests/support/harness.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace doctest_ {

// Copies a finished document of `p` (relative to the program folder) into `folder` as
// <name>.rtf and returns the copy's path; an empty string (and a test failure) when the
// report left no document.
QString keep(kvtest::TestProgram& p, const QString& relative, const QString& folder, const QString& name);

// The families; each returns the copies it made.
QStringList buildingReports(const QString& folder);   // the report-documents window
QStringList heatingReport(const QString& folder);     // "Отопление"
QStringList ventilationReports(const QString& folder); // ventilation and its two measures
QStringList hotWaterReports(const QString& folder);    // hot water and its three measures

} // namespace doctest_
