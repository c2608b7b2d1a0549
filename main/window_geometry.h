#pragma once
// The main window's place on the screen, kept in the settings file (section [main_form],
// key `geometry`: the window's saved geometry in Base64). The first start shows the window
// maximised; every later one as it was when the program was last closed.

class QMainWindow;

// Shows the window where it was left, or maximised when nothing is kept.
void showAsLastLeft(QMainWindow& window);

// Keeps the window's place for the next start.
void keepWindowPlace(const QMainWindow& window);
