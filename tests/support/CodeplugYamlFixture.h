#pragma once
// The problems of a codeplug text as the programs list them, for a text named t.yaml.
#include "formats/text/CodeplugYaml.h"

#include <QLatin1Char>
#include <QString>

inline QString Problems(const CodeplugYaml::ReadResult& r) {
    return CodeplugYaml::ProblemLines(r, QStringLiteral("t.yaml")).join(QLatin1Char('\n'));
}
