#pragma once
// Generated codeplugs for the round trips of the codeplug text: valid documents of both bands
// that vary every field over its range, damaged files of random bytes, and codeplugs as a radio
// gives them back. Each is seeded; a failure names the seed, KM_ROUND_TRIP_SEED=N replays the
// cases from N, and KM_ROUND_TRIP_CASES=N runs N of each generator.
#include "formats/text/CodeplugYaml.h"
#include "link/ImageDifferences.h"

#include <QMetaType>
#include <QRandomGenerator>
#include <QString>
#include <optional>

using Generator = CodeplugYaml::Document (*)(int band, QRandomGenerator& random);
Q_DECLARE_METATYPE(Generator)

// The first seed of a run's cases.
quint32 FirstSeed();
// The cases of each generator.
int Cases(int usual);

CodeplugYaml::Document ValidDocument(int band, QRandomGenerator& random);
CodeplugYaml::Document DamagedDocument(int band, QRandomGenerator& random);
CodeplugYaml::Document RadioDocument(int band, QRandomGenerator& random);

// The image a write of the document sends; none when the document cannot be written.
std::optional<ImageDifferences::Image> ImageOf(const CodeplugYaml::Document& d);
// The codeplug a read of the image gives onto the document.
CodeplugYaml::Document ReadBack(const CodeplugYaml::Document& d, const ImageDifferences::Image& image);

// What a failure of the case says: its seed, how to replay it, and what failed.
QString Seeded(quint32 seed, const QString& what);
// The table of generators, a row for each and band, each running `cases` seeds.
void AddGenerators(int cases);
