#pragma once
// The problems of a codeplug text as the programs list them, for a text named t.yaml; the
// build's template as a codeplug.
#include "core/RecordCodec.h"
#include "formats/text/CodeplugYaml.h"
#include "support/ChannelListFixture.h"

#include <QLatin1Char>
#include <QString>

inline QString Problems(const CodeplugYaml::ReadResult& r) {
    return CodeplugYaml::ProblemLines(r, QStringLiteral("t.yaml")).join(QLatin1Char('\n'));
}

// The build's template of the band, as its data file holds it (the document is left loaded
// with it).
inline CodeplugYaml::Document TemplateDocument(int band) {
    LoadTemplate(band);
    CodeplugYaml::Document d;
    RecordCodec::decodeDataFile(SavedDataFile(), d.Header, d.Channels);
    return d;
}
