// Graphics start-up with the program's driver and fonts, and the title screen.
#pragma once

#include <string_view>

extern int graphDriver;
extern int graphMode;

void startGraphics();
[[noreturn]] void reportGraphicsError(std::string_view name);
void showTitleScreen();
