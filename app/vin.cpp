#include "app/vin.h"

#include "data/dm.h"
#include "data/field_rules.h"

TForm22::TForm22()
    : kv::Form("Form22")
{
    setCaption(QStringLiteral("Выдержки из нормативных документов"));
    setCentered(true);
    setClientSize(720, 520);

    DBEdit1 = new kv::DataEdit(this, "DBEdit1");
    DBEdit1->setBounds(8, 8, 60, 22);
    DBEdit2 = new kv::DataEdit(this, "DBEdit2");
    DBEdit2->setBounds(76, 8, 320, 22);
    DBEdit3 = new kv::DataEdit(this, "DBEdit3");
    DBEdit3->setBounds(404, 8, 308, 22);
    DBRichEdit1 = new kv::DataRichView(this, "DBRichEdit1");
    DBRichEdit1->setBounds(8, 38, 704, 436);
    DBRichEdit1->setWordWrap(false);
    Button4 = new kv::Button(this, "Button4", "Назад");
    Button4->setBounds(8, 484, 100, 26);
    Button3 = new kv::Button(this, "Button3", "Вперед");
    Button3->setBounds(116, 484, 100, 26);
    Button5 = new kv::Button(this, "Button5", "Выход");
    Button5->setBounds(612, 484, 100, 26);

    DBEdit1->bind(&DM->vin1, QStringLiteral("Nom"));
    DBEdit2->bind(&DM->vin1, QStringLiteral("Nam"));
    DBEdit3->bind(&DM->vin1, QStringLiteral("Tab"));
    DBRichEdit1->bind(&DM->vin1, QStringLiteral("Vin"));

    // What the user types into a header field is checked as its declaration says
    // (data/field_rules), when the field is left as when the row moves.
    const std::pair<kv::DataEdit*, const char*> header[] = {{DBEdit1, "Nom"}, {DBEdit2, "Nam"}, {DBEdit3, "Tab"}};
    for (const auto& [e, field] : header)
        e->OnCheck = [name = QString::fromLatin1(field)](const QString& text) {
            kv::rules::refuseTyped(QStringLiteral("vin"), name, text);
        };

    Button3->OnClick = [this] { Button3Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
}

void TForm22::Button3Click()
{
    // A change typed into a header field is stored when the record moves.
    postHeader();
    DM->vin->next();
}

void TForm22::Button4Click()
{
    postHeader();
    DM->vin->prior();
}

void TForm22::postHeader()
{
    // Every typed header field is checked before any is stored: a refused one stops
    // the move with the row as it was.
    for (kv::DataEdit* e : {DBEdit1, DBEdit2, DBEdit3})
        if (e->modified() && e->OnCheck)
            e->OnCheck(e->text());
    for (kv::DataEdit* e : {DBEdit1, DBEdit2, DBEdit3})
        e->post();
}

void TForm22::Button5Click()
{
    close();
}
