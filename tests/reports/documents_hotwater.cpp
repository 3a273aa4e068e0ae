// The hot-water report and the reports of its three measures.
#include "hotwater/gvs.h"
#include "hotwater_measures/gvsk.h"
#include "hotwater_measures/gvskz.h"
#include "hotwater_measures/nga.h"
#include "tests/hotwater/input_window.h"
#include "tests/hotwater_measures/closed_support.h"
#include "tests/hotwater_measures/mixer_support.h"
#include "tests/reports/documents_support.h"

using namespace kvtest;

QStringList doctest_::hotWaterReports(const QString& folder)
{
    QStringList out;
    {
        TestProgram p;
        HwsInputWindow input;
        choose(*p.form1().ListBox1, QStringLiteral("Школа № 1 (образец)"));
        ProgramValues& v = pv();
        v.auditedPeriodDays = 214;
        const double days[9] = {0, 17, 30, 31, 31, 28, 31, 30, 16};
        for (int i = 0; i < 9; ++i)
            v.auditedMonthDaysInPeriod[i + 1] = days[i];
        TForm59& f = program().form59();
        f.setInputLink(input.link());
        f.openForObject();
        type(*f.Edit2, "120");
        type(*f.Edit4, "10");
        click(*f.Button3);
        click(*f.Button2);
        click(*f.Button6);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        out << keep(p, "Doc/ГВС.rtf", folder, "hot_water");
    }
    {
        // The closed scheme: heating 2, ventilation 0,1, hot water 0,3 Gcal/h; saving
        // 250 Gcal, tariff 1200, design 20000, works 420000 roubles.
        TestProgram p;
        openClosedScheme("2", "0,1", "0,3");
        click(*form76().Button17);
        TForm80& s = form80();
        EXPECT_TRUE(s.RadioButton4->userClick());
        type(*s.Edit16, "1250");
        type(*s.Edit17, "1");
        click(*s.Button1);
        click(*s.Button2);
        exchangersAndPump();
        costs("1200", "20000", "420000");
        form76().ComboBox17->setItemIndex(1);
        p.messages().clear();
        click(*form76().Button14);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        out << keep(p, "Doc/Мероприятие_G1.rtf", folder, "closed_scheme");
    }
    {
        // The valves over the whole year with the pump of the catalog and the costs.
        TestProgram p;
        pv().hourlyNonuniformityCoefficients[3] = 2.4;
        // Opened as the measures menu opens it, from a hot-water calculation that stands.
        program().form59().rememberCalculatedDays(214);
        TForm82& f = program().form82();
        f.handOver().forget();
        f.handOver().record();
        f.Edit23->setText("0,5");
        f.Edit7->setText("");
        f.Edit21->setText("");
        f.RadioButton3->setChecked(true);
        f.RadioButton3Click();
        f.RadioButton2->setChecked(true);
        f.RadioButton2Click();
        f.show();
        click(*f.Button1);
        click(*f.Button4);
        click(*program().form81().Button12);
        click(*f.Button5);
        TForm83& c = program().form83();
        type(*c.Edit7, "20000");
        type(*c.Edit3, "10");
        type(*c.Edit19, "7900");
        type(*c.Edit15, "2");
        type(*c.Edit22, "8450");
        type(*c.Edit12, "60000");
        type(*c.Edit26, "5000");
        type(*c.Edit18, "39100");
        type(*c.Edit32, "1100");
        click(*c.Button1);
        click(*f.Button6);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        out << keep(p, "Doc/Мероприятие_G2.rtf", folder, "valves");
    }
    {
        // The sensor mixers over the whole year: ten of the first mixer at 6000 roubles.
        TestProgram p;
        openMixerMeasure(55, true, "0,2");
        click(*form87().Button1);
        chooseMixer();
        click(*form87().Button5);
        TForm88& f = form88();
        type(*f.Edit19, "6000");
        type(*f.Edit3, "10");
        type(*f.Edit32, "1000");
        click(*f.Button1);
        click(*form87().Button6);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        out << keep(p, "Doc/Мероприятие_G3.rtf", folder, "mixer");
    }
    return out;
}
