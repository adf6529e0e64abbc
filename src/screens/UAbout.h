#pragma once

#include "screens/UBaseDlgEx.h"


// The about box: a borderless window with the product title, the company picture,
// the statement and the company's short name; dragged by its title strip.
class TfrmAbout final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAbout)

public:
    explicit TfrmAbout(TAppDM &dm, QWidget *parent = nullptr);

};
