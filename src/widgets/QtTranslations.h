#pragma once
// Qt's own texts (standard buttons, the edit context menu, the file dialogs) in Japanese, from
// the translations the system's Qt installs (Debian: qt6-translations-l10n).
class QCoreApplication;

// Installs Qt's Japanese translations into the application (the translator is the app's child;
// deleting it takes the texts back). False when the translation files are missing.
bool InstallQtTranslations(QCoreApplication& app);
