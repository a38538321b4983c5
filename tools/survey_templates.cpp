// Writes the survey-sheet and criteria-sheet templates drawn from the item tables into a folder
// (data/reports):
//   survey_templates FOLDER
#include "survey_forms/KijunForms.h"
#include "survey_forms/SurveyForms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

// Writes one SVG per template name into the given folder, replacing files of the same name.
// Returns 2 on a wrong argument count and 1 at the first file that fails, keeping those already
// written.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: survey_templates FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Pairs each name list with the function that turns its names into file bytes.
    const std::pair<QStringList, QByteArray (*)(const QString&)> families[] = {
        {SurveyForms::TemplateNames(), &SurveyForms::Generate}, {KijunForms::TemplateNames(), &KijunForms::Generate}};
    int written = 0;
    for (const auto& [names, generate] : families)
        for (const QString& name : names) {
            QFile file(folder.filePath(name + QStringLiteral(".svg")));
            // QFile creates no directories, so a missing folder ends the run here.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(generate(name)) < 0) {
                std::fprintf(stderr, "%s: cannot write\n", qPrintable(file.fileName()));
                return 1;
            }
            ++written;
        }
    std::printf("survey and criteria templates: %d written\n", written);
    return 0;
}
