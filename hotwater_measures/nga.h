#pragma once
// "Выбор насосов с электронным управлением": the catalog nga of electronically
// controlled circulation pumps. Shows the current pump's name, price, series picture
// and its own head-line picture (zoom with the track bar, drag, right click resets);
// lists the pumps of one kind, or — given a flow and a head — only the pumps that
// serve that duty point. Browsed as a tool (the main menu, the tasks list: for no
// object) and opened by an object's valve measure ("Подбор насоса"), whose pump its
// "Выбор" chooses.
#include "hotwater_measures/nga_calc.h"
#include "platform/ui/calculated.h"
#include "platform/ui/datacontrols.h"
#include "platform/ui/ui.h"

#include <optional>
#include <utility>
#include <vector>

class TForm81 : public kv::Form {
public:
    TForm81();
    ~TForm81() override;

    kv::DataEdit* DBEdit1;   // Nam
    kv::ComboBox* ComboBox2; // "Показать": the kind of pumps listed
    kv::ComboBox* ComboBox3; // "Перечень насосов": names of the pumps listed
    kv::DataEdit* DBEdit8;   // Zn, cast-iron price
    kv::DataEdit* DBEdit9;   // Znn, stainless-steel price
    kv::Image* Image1;       // series picture
    kv::ScrollBox* ScrollBox1;
    kv::DataImage* DBImage1; // P, the pump's picture
    kv::TrackBar* TrackBar1; // zoom 50 … 200
    kv::GroupBox* GroupBox2; // "Параметры для подбора"
    kv::ComboBox* ComboBox1; // "Тип насоса"
    kv::RadioButton* RadioButton1; // "чугун"
    kv::RadioButton* RadioButton2; // "нержавеющая сталь"
    kv::Edit* Edit1;         // flow, m³/h
    kv::Edit* Edit2;         // head, m
    kv::Button* Button4;     // "Подобрать"
    kv::Button* Button1;     // "назад"
    kv::Button* Button2;     // "вперед"
    kv::Button* Button12;    // "Выбор"
    kv::Button* Button11;    // "Выход"
    kv::Button* Button5;     // "Все", hidden
    kv::DataGrid* DBGrid1;   // hidden

    void Button4Click();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void Button12Click();
    void Button11Click();
    void Button5Click();
    void TrackBar1Change();
    void DBImage1ContextPopup();

    // Selects item `item` of ComboBox2 and keeps the record filter's kind in step
    // with it (the handler is not run).
    void setKind(int item);

    // Shown by the valve measure's "Подбор насоса" (flow m³/h and head m as the
    // measure gives them): the catalog goes on for the measure's object with that
    // object's settings, lists the pumps of the duty and stands on `heldPump` (the
    // measure's pump, nga.Nom; 0 none) where it is listed; its "Выбор" hands the
    // pump to that measure. A flow not above 0 is refused before anything changes.
    void showForMeasure(const QString& flow, const QString& head, int heldPump);
    // Shown from the main menu or the tasks list: browsed as a tool of no object; its
    // "Выбор" chooses for no measure.
    void showAsTool();

    // Where the catalog stands (the table's filter, the current pump and the list's
    // choice, the duty of the last selection, which price is shown), and putting it
    // back after the controls:
    // each object the catalog is opened for, and the tool, finds its own.
    QString rowState() const;
    void restoreRow(const QString& state);
    // The record filter's settings taken from the window's controls as they stand.
    void takeSettings();

private:
    // Rewrites the match marks of every pump for the duty point and gives the catalog
    // as the marks were made from it.
    std::vector<nga::CatalogPump> markDuty(double flow, double head);
    // Makes the pump `nom` the current one and gives its place in the list; -1 (the
    // first pump current) when it is not listed.
    int locatePump(int nom);
    // Shown by the valve measure (its "Выбор" hands the pump over), or as the tool.
    bool forMeasure_ = false;
    // The message of a selection that lists no pump: the duty, the criteria and what
    // would list one.
    QString nothingFound(const std::vector<nga::CatalogPump>& catalog, double flow, double head) const;
    // `whenShown`: the picture file is read when the window is first shown (or its
    // picture asked for), so a window that stays hidden never decodes it.
    void loadSeriesPicture(bool whenShown = false);
    void refillNames();
    // The current pump of the catalog as the selection sees it.
    static nga::HeadLine currentHeadLine();
    // The duty point of the last selection: the list marks which pumps give it, and
    // "Выбор" of one that does not asks first.
    std::optional<std::pair<double, double>> duty_;
    // "Подобрать": the pumps listed are those of the duty typed; another duty typed
    // lists the whole catalog again until "Подобрать".
    kv::CalculationRecord selection_;
    // The pump names of the list, in its order (its items carry the marks).
    QStringList listedNames_;
    int baseWidth_ = 640;
    int baseHeight_ = 480;
    bool dragging_ = false;
    int dragX_ = 0;
    int dragY_ = 0;
};
