// Writes the survey-sheet templates drawn from the item tables into a folder (data/reports):
//   survey_templates FOLDER
#include "survey_forms/SurveyForms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: survey_templates FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const QString& name : SurveyForms::TemplateNames()) {
        QFile file(folder.filePath(name + QStringLiteral(".svg")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(SurveyForms::Generate(name)) < 0) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    std::printf("survey templates: %d written\n", int(SurveyForms::TemplateNames().size()));
    return 0;
}
