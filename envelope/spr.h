#pragma once
// "Классификация зданий по капитальности": the reference table the auditor reads to
// choose a building's capital group for the physical-wear tool. A picture only.
#include "platform/ui/ui.h"

#include <QImage>

class TForm30 : public kv::Form {
public:
    TForm30();
    ~TForm30() override;

    kv::Image* Image1;

    void FormShow();

    // The table as a picture of 585 × 404 pixels: capital group, characteristics of
    // the building and its structural elements, service life in years.
    static QImage classificationPicture();
};
