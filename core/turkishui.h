#pragma once
// Qt's own widgets in Turkish whatever the machine is set to: the calendar's
// month and day names, the date editors and the standard buttons ("Tamam",
// "İptal", "Evet", "Hayır") come from Qt's Turkish translation, and widgets
// take the Turkish locale. The machine's locale is left alone, and the
// program reads and writes numbers and dates only in the fixed Turkish forms
// (core/turkish.h), so nothing of this changes how a value is read.

class QCoreApplication;

// Installs the Turkish translation of Qt's widgets and makes Turkish the
// locale of every widget. False when Qt's translation file is not found (the
// standard texts then stay in English; the locale is set all the same).
bool TurkceArayuzKur(QCoreApplication &app);
