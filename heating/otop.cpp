#include "heating/otop.h"

#include "app/program.h"
#include "data/dm.h"
#include "data/field_rules.h"
#include "heating/vvo.h"
#include "platform/text/numtext.h"
#include "platform/ui/messages.h"

#include <optional>

namespace {

const char* const kMonthCaptions[12] = {"янв", "фев", "мар", "апр", "май", "июн",
                                        "июл", "авг", "сен", "окт", "ноб", "дек"};
const char* const kMonthNames[12] = {"январь", "февраль", "март", "апрель", "май", "июнь",
                                     "июль", "август", "сентябрь", "октябрь", "ноябрь", "декабрь"};

} // namespace

TForm56::TForm56()
    : kv::Form("Form56")
{
    setCaption(QStringLiteral("Средние температуры"));
    setCentered(true);
    setClientSize(560, 300);

    auto* l1 = new kv::Label(this, "Label13", QStringLiteral("Регион"));
    l1->setBounds(8, 12, 60, 18);
    ComboBox1 = new kv::ComboBox(this, "ComboBox1", kv::ComboStyle::DropDownList);
    ComboBox1->setBounds(72, 8, 250, 24);
    ComboBox1->setDropDownCount(16);
    auto* l2 = new kv::Label(this, "Label14", QStringLiteral("Город"));
    l2->setBounds(8, 44, 60, 18);
    ComboBox2 = new kv::ComboBox(this, "ComboBox2", kv::ComboStyle::DropDownList);
    ComboBox2->setBounds(72, 40, 250, 24);
    auto* l3 = new kv::Label(this, "Label15", QStringLiteral("Год"));
    l3->setBounds(340, 12, 40, 18);
    ComboBox3 = new kv::ComboBox(this, "ComboBox3", kv::ComboStyle::DropDownList);
    ComboBox3->setBounds(384, 8, 90, 24);
    ComboBox3->setItems({"2008", "2009", "2010", "2011", "2012"});
    ComboBox3->setItemIndex(0);

    for (int m = 0; m < 12; ++m) {
        const int x = 8 + (m % 6) * 90;
        const int y = 80 + (m / 6) * 56;
        auto* l = new kv::Label(this, kv::numbered("Label", m + 1), QString::fromUtf8(kMonthCaptions[m]));
        l->setBounds(x, y, 80, 18);
        months[m] = new kv::Edit(this, kv::numbered("Edit", m + 1));
        months[m]->setBounds(x, y + 20, 80, 21);
    }
    Label16 = new kv::Label(this, "Label16", QStringLiteral("по умолчанию"));
    Label16->setBounds(8, 200, 120, 18);
    Label16->setFontColor(Qt::blue);
    Button3 = new kv::Button(this, "Button3", QStringLiteral("Сохранить новые тем-ры"));
    Button3->setBounds(8, 250, 180, 30);
    Button2 = new kv::Button(this, "Button2", QStringLiteral("Вставить и выйти"));
    Button2->setBounds(196, 250, 170, 30);
    Button1 = new kv::Button(this, "Button1", QStringLiteral("Выход без сохранения"));
    Button1->setBounds(374, 250, 176, 30);
    Query1 = std::make_unique<kv::Query>(DM->database());

    ComboBox1->OnChange = [this] { ComboBox1Change(); };
    ComboBox2->OnChange = [this] { ComboBox2Change(); };
    ComboBox3->OnChange = [this] { ComboBox3Change(); };
    Label16->OnClick = [this] { Label16Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button1->OnClick = [this] { Button1Click(); };

    FormCreate();
}

TForm56::~TForm56() = default;

void TForm56::FormCreate()
{
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select distinct obl");
    Query1->addSql("FROM \":ZBQ:tpub.db\"");
    Query1->open();
    QStringList regions;
    for (Query1->first(); !Query1->eof(); Query1->next())
        regions << Query1->asString("obl");
    ComboBox1->setItems(regions);
}

void TForm56::ComboBox1Change()
{
    Query1->close();
    Query1->clearSql();
    Query1->addSql("select distinct gor");
    Query1->addSql("FROM \":ZBQ:tpub.db\"");
    Query1->addSql("where obl = :obl");
    Query1->bind("obl", ComboBox1->text());
    Query1->open();
    QStringList cities;
    for (Query1->first(); !Query1->eof(); Query1->next())
        cities << Query1->asString("gor");
    ComboBox2->setItems(cities);
    if (!cities.isEmpty())
        ComboBox2->setItemIndex(0);
    ComboBox3Change();
}

void TForm56::ComboBox2Change()
{
    ComboBox3Change();
}

void TForm56::ComboBox3Change()
{
    load(*DM->trub);
}

void TForm56::Label16Click()
{
    load(*DM->trubm);
}

QString TForm56::yearColumn() const
{
    const QString year = ComboBox3->text();
    if (year.size() != 4)
        return QString();
    return QStringLiteral("G") + QString::number(year.toInt() - 2000);
}

bool TForm56::locateMonth(kv::Table& table, int month)
{
    const QString city = ComboBox2->text();
    if (city.isEmpty())
        return false;
    if (table.locate(QStringLiteral("Gor;Nm"), {city, month}, false))
        return true;
    // A city the archive does not hold by that name is looked for by its beginning;
    // a city it does hold never takes another city's row.
    if (table.locate(QStringLiteral("Gor"), {city}, false))
        return false;
    return table.locate(QStringLiteral("Gor;Nm"), {city, month}, true);
}

void TForm56::load(kv::Table& table)
{
    const QString column = yearColumn();
    for (int m = 1; m <= 12; ++m) {
        QString text;
        if (!column.isEmpty() && locateMonth(table, m))
            text = table.field(column).asString();
        months[m - 1]->setText(text);
    }
}

double TForm56::monthTemperature(int m) const
{
    // A month's mean as the archive and the audited year store it (data/field_rules).
    return kv::rules::typedValue(QStringLiteral("trub"), QStringLiteral("G7"),
                                 QStringLiteral("Средняя температура (%1)").arg(QString::fromUtf8(kMonthNames[m])),
                                 months[m]->text());
}

void TForm56::Button3Click()
{
    const QString column = yearColumn();
    if (column.isEmpty() || ComboBox2->text().isEmpty())
        return;
    // Every month is read first: a text that is no number stops the save with the
    // archive unchanged.
    std::array<std::optional<double>, 12> values;
    for (int m = 0; m < 12; ++m)
        if (!months[m]->text().trimmed().isEmpty())
            values[m] = monthTemperature(m);

    kv::Table& trub = *DM->trub;
    kv::Transaction transaction(DM->database());
    for (int m = 1; m <= 12; ++m) {
        if (locateMonth(trub, m)) {
            trub.edit();
        } else {
            // A month the archive lacks gets a row of its own.
            trub.insert();
            DM->trubObl->setString(ComboBox1->text());
            DM->trubGor->setString(ComboBox2->text());
            DM->trubMes->setString(QString::fromUtf8(kMonthNames[m - 1]));
            DM->trubNm->setInteger(m);
        }
        if (values[m - 1])
            trub.field(column).setFloat(*values[m - 1]);
        else
            trub.field(column).clear();
        trub.post();
    }
    transaction.commit();
}

void TForm56::Button2Click()
{
    // The months handed over are checked first: a text that is no temperature
    // stops the hand-over with the input window unchanged.
    for (int m = 0; m < 12; ++m)
        if (!months[m]->text().trimmed().isEmpty())
            monthTemperature(m);
    TForm55& input = program().form55();
    const std::array<kv::Edit*, 9> temps = input.temperatureFields();
    // January … May, then September … December; the summer months stay here.
    for (int i = 0; i < 5; ++i)
        temps[i]->setText(months[i]->text());
    for (int i = 0; i < 4; ++i)
        temps[5 + i]->setText(months[8 + i]->text());
    close();
}

void TForm56::Button1Click()
{
    close();
}
