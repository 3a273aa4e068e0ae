// The ventilation report and the reports of its two measures, on the sample building
// calculated in the ventilation window.
#include "tests/reports/documents_support.h"
#include "tests/ventilation/vent_support.h"
#include "ventilation/mvent.h"
#include "ventilation/sau.h"
#include "ventilation/vav.h"
#include "ventilation/vavchr.h"
#include "ventilation/vavob.h"
#include "ventilation/vent.h"

using namespace kvtest;

QStringList doctest_::ventilationReports(const QString& folder)
{
    QStringList out;
    {
        TestProgram p;
        calculatedSample(p);
        TForm58& f = program().form58();
        type(*f.Edit28, "2000");
        click(*f.Button5);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        out << keep(p, "Doc/Вентиляция.rtf", folder, "ventilation");
    }
    {
        // Automatic control: 1200 roubles per Gcal, costs of 255000 roubles.
        TestProgram p;
        calculatedSample(p);
        click(*program().form73().Button2);
        TForm74& f = program().form74();
        type(*f.Edit18, "П1");
        type(*f.Edit11, "1200");
        type(*f.Edit8, "100000");
        type(*f.Edit14, "50000");
        type(*f.Edit15, "30000");
        type(*f.Edit19, "25000");
        type(*f.Edit20, "50000");
        click(*f.Button1);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        out << keep(p, "Doc/Мероприятие_В2.rtf", folder, "auto_control");
    }
    {
        // Variable air volume: 0,5 Gcal/h, 200 days of 12 h, 20 %, one of each piece of
        // equipment, the supply drive's costs.
        TestProgram p;
        calculatedSample(p);
        click(*program().form73().Button1);
        TForm70& f = program().form70();
        type(*f.Edit18, "П1");
        type(*f.Edit11, "1000");
        type(*f.Edit12, "200");
        type(*f.Edit13, "12");
        type(*f.Edit17, "0,5");
        type(*f.Edit10, "20");
        click(*f.Button3);
        EXPECT_TRUE(program().form71().Label5->userClick());
        click(*program().form71().Button1);
        type(*f.Edit5, "100000");
        click(*f.Button4);
        TForm72& c = program().form72();
        type(*c.Edit7, "200000");
        type(*c.Edit9, "50000");
        type(*c.Edit10, "100000");
        type(*c.Edit11, "100000");
        type(*c.Edit12, "50000");
        click(*c.Button1);
        click(*f.Button1);
        EXPECT_TRUE(p.messages().empty()) << p.messages().texts().join("|").toStdString();
        out << keep(p, "Doc/Мероприятие_В1.rtf", folder, "vav");
    }
    return out;
}
