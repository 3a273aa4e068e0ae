// The heating analysis's report of the sample object's audited year.
#include "tests/heating/heating_support.h"
#include "tests/reports/documents_support.h"

using namespace kvtest;

QStringList doctest_::heatingReport(const QString& folder)
{
    TestProgram p;
    openAnalysis(p);
    click(*form57().Button1);
    click(*form57().Button5);
    EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
    return {keep(p, "Doc/Отопление.rtf", folder, "heating")};
}
