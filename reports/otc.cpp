#include "reports/otc.h"

#include "data/dm.h"
#include "platform/files/files.h"
#include "reports/fill.h"

#include <QColor>
#include <QFileInfo>

const QString TForm53::kCloseWordFirst =
    QStringLiteral("Необходимо закрыть Word для исключения ошибок\rи проделать операцию повторно");
const QString TForm53::kNoSectionChosen =
    QStringLiteral("Не выбран ни один раздел для включения в общий отчет\rОтметьте нужные разделы");
const QString TForm53::kChosenSectionsGone =
    QStringLiteral("Отмеченные разделы удалены или составлены по данным, которые объект уже не имеет\r"
                   "Сформируйте их заново");

TForm53::TForm53()
    : kv::Form("Form53")
{
    setCaption("Составление отчета");
    setClientSize(514, 551);
    setCentered(true);
    setCloseIcon(false); // left through "Выход"

    Label1 = new kv::Label(this, "Label1", "Выбрать разделы для включения в общий отчет");
    Label1->setBounds(24, 16, 470, 20);
    Label2 = new kv::Label(this, "Label2", "(данные разделы предварительно должны быть сформированы)");
    Label2->setBounds(24, 40, 470, 20);

    int y = 76;
    auto box = [&](const char* name, const char* caption) {
        auto* b = new kv::CheckBox(this, name, caption);
        b->setBounds(40, y, 440, 24);
        y += 30;
        return b;
    };
    // The hidden "Расчет" takes no row of its own: the room goes to the note below.
    CheckBox2 = box("CheckBox2", "Расчет");
    CheckBox2->setVisible(false);
    y -= 30;
    CheckBox1 = box("CheckBox1", "Классификация");
    CheckBox3 = box("CheckBox3", "Анализ");
    CheckBox11 = box("CheckBox11", "Утепление ограждающих конструкций");
    CheckBox10 = box("CheckBox10", "Замена оконных блоков");
    CheckBox4 = box("CheckBox4", "Автоматизация теплового узла");
    CheckBox5 = box("CheckBox5", "Установка пофасадного регулирования");
    CheckBox6 = box("CheckBox6", "Внедрение системы дежурного отопления");
    CheckBox7 = box("CheckBox7", "Установка термостатических регуляторов");
    CheckBox8 = box("CheckBox8", "Установка термоотражающей пленки");
    CheckBox9 = box("CheckBox9", "Перечень мероприятий");

    Button2 = new kv::Button(this, "Button2", "Отчет");
    Button2->setBounds(120, y + 8, 120, 30);
    Button1 = new kv::Button(this, "Button1", "Выход");
    Button1->setBounds(274, y + 8, 120, 30);
    ListBox1 = new kv::ListBox(this, "ListBox1");
    ListBox1->setBounds(400, 480, 100, 60);
    ListBox1->setVisible(false);
    // The note fills the window below the buttons and grows with it, so that it is
    // read whole however many sections it names.
    Label3 = new kv::Label(this, "Label3", "");
    Label3->setBounds(24, y + 50, 466, 551 - (y + 50) - 8);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setFontColor(QColor(128, 0, 0));
    stretchWithWindow(Label3);

    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };

    sections_ = {{"K", CheckBox1}, {"R", CheckBox2}, {"A", CheckBox3}, {"1", CheckBox11},
                 {"2", CheckBox10}, {"3", CheckBox4}, {"4", CheckBox5}, {"5", CheckBox6},
                 {"6", CheckBox7},  {"7", CheckBox8}, {"M", CheckBox9}};
}

TForm53::~TForm53() = default;

namespace {
QString sectionPath(const QString& code)
{
    return kv::resolveProgramPath("\\form\\" + code + ".rtf");
}

// The measures' sections name their object on a line of their own, after this label.
const QString kObjectLabel = QStringLiteral("Объект: ");
const QStringList kNamingSections{"3", "4", "5", "6", "7"};

// One report names its object one way: a section of the object made before it was
// renamed has its name line written with the name the title page bears. Nothing else
// of the section changes.
void nameTheObject(kv::RtfDocument& section, const QString& name)
{
    kv::Selection sel = section.selection();
    if (!sel.find(kObjectLabel) || sel.start().offset != 0)
        return;
    sel.moveRight(); // to the end of the label
    sel.endKey(kv::Selection::Unit::Line, true);
    if (sel.text() != name)
        sel.setText(name);
}
} // namespace

void TForm53::showWithExistingSections()
{
    show();
    for (const Section& s : sections_) {
        s.box->setEnabled(false);
        s.box->setChecked(false);
    }
    // A section on disk is offered while it belongs to the chosen object, also after
    // the technical-economic "Выход", a rename and a restart; one written for another
    // object since is not this object's, nor one made from figures the object no
    // longer has (saved anew since) — that one is named, so the user knows to make it
    // again.
    QStringList changed;
    bool offered = false;
    for (const Section& s : sections_) {
        if (!QFileInfo::exists(sectionPath(s.code)))
            continue;
        switch (sectionStanding(s.code)) {
        case SectionStanding::Own:
        case SectionStanding::Unrecorded:
            s.box->setEnabled(true);
            offered = offered || s.box->visible();
            break;
        case SectionStanding::FiguresChanged:
            if (s.box->visible())
                changed << QStringLiteral("«%1»").arg(s.box->caption());
            break;
        case SectionStanding::OtherObject:
            break;
        }
    }
    if (!changed.isEmpty())
        Label3->setCaption(QStringLiteral("Составлены до изменения данных объекта и не предлагаются: %1. "
                                          "Сформируйте их заново.")
                               .arg(changed.join(QStringLiteral(", "))));
    else if (!offered)
        Label3->setCaption(QStringLiteral("Для объекта «%1» разделы отчета еще не сформированы.")
                               .arg(DM->main->isEmpty() ? QString() : DM->mainNam->asString()));
    else
        Label3->setCaption(QString());
}

QString TForm53::contents(const std::vector<const Section*>& joined)
{
    // The title page names what the report holds, in the order it holds it; the
    // measures, which stand together, in one part.
    QStringList parts;
    QStringList measures;
    qsizetype measuresAt = -1;
    for (const Section* s : joined) {
        if (s->code == QLatin1String("K")) {
            parts << QStringLiteral("классификацию здания по энергетической эффективности");
        } else if (s->code == QLatin1String("R")) {
            parts << QStringLiteral("расчет теплопотребления здания");
        } else if (s->code == QLatin1String("A")) {
            parts << QStringLiteral("анализ потребления тепловой энергии");
        } else if (s->code == QLatin1String("M")) {
            parts << QStringLiteral("перечень энергосберегающих мероприятий и их технико-экономическую оценку");
        } else {
            if (measuresAt < 0) {
                measuresAt = parts.size();
                parts << QString();
            }
            measures << QStringLiteral("«%1»").arg(s->box->caption());
        }
    }
    if (measuresAt >= 0)
        parts[measuresAt] = (measures.size() == 1 ? QStringLiteral("описание мероприятия ")
                                                  : QStringLiteral("описание мероприятий: ")) +
                            measures.join(QStringLiteral(", "));
    return parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

void TForm53::Button1Click()
{
    close();
}

void TForm53::Button2Click()
{
    // The sections join in their fixed order whatever the order of the ticks; one
    // removed since the window was opened is left out without a word. With nothing to
    // join the report is refused: a title page alone would claim sections it lacks,
    // and would take the place of the last report.
    std::vector<const Section*> joinedSections;
    bool ticked = false;
    for (const Section& s : sections_) {
        if (!s.box->checked())
            continue;
        ticked = true;
        if (QFileInfo::exists(sectionPath(s.code)) && sectionOfChosenObject(s.code))
            joinedSections.push_back(&s);
    }
    if (joinedSections.empty()) {
        kv::messages().showMessage(ticked ? kChosenSectionsGone : kNoSectionChosen);
        return;
    }
    if (!ReportMayStart(*ListBox1, "Отчет.rtf", kCloseWordFirst))
        return;
    const QString name = DM->mainNam->asString();
    kv::RtfDocument report =
        fillTemplate("fot.rtf", {ReportStep::marker("1*", name), ReportStep::marker("2*", contents(joinedSections))});
    for (const Section* s : joinedSections) {
        kv::RtfDocument section = kv::RtfDocument::load(sectionPath(s->code));
        // Only a section recorded as the object's is its own under the new name; one
        // whose object is not recorded keeps the name it was made under.
        if (kNamingSections.contains(s->code) && sectionStanding(s->code) == SectionStanding::Own)
            nameTheObject(section, name);
        report.append(section);
    }
    const QString saved = saveReportDocument(report, QString(), "Отчет", true);
    openReportDocument(saved);
}
