#pragma once

class QCoreApplication;

// Installs Qt's own translations for the system locale, so Qt's dialogs and
// their buttons speak the desktop's language; the program's texts are not
// translated. False when Qt has none for that language.
bool installQtTranslations(QCoreApplication& application);
