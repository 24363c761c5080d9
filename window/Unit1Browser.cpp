// What the browser edition does its own way: the pictures are SVG files of
// the site, drawn at build time by the desktop's own painting code; the page
// supplies title bar, fonts and zoom.
#include "Unit1.h"

void TForm1::PrepareWindow() {}

void TForm1::CompleteWindow()
{
    Image1->SetPicture("crystal.svg");
    Image2->SetPicture("info.svg");
}

TForm1::~TForm1() = default;
