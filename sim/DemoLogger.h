#pragma once
// Ready-made virtual loggers for the demo: recording, with three finished sessions of the past
// days and a running one started an hour ago, the clock following the PC clock.
//
// Accepted names: a model code "T", "RHT", "2Pt", "K", "PT", "RHTP", "MA" or "2MV" (letter case
// ignored), optionally followed by variant suffixes, each after a hyphen:
//   -A  alarm variant (extended flags bit 0; layout B for T and 2Pt, C for RHT; limits set so the
//       daily wave crosses them)
//   -D  start-delay variant (extended flags bit 2; layout D, start delay 1 minute); also -1, the
//       suffix the program shows for it ("Dorvat-M-T-1")
//   -C  the "-C" model (extended flags bit 1)
// e.g. "RHT-A", "T-D", "T-1", "2Pt-A-C". Any other name gives nullptr.
#include <QString>
#include <QStringList>
#include <memory>

class VirtualLogger;

// The model both programs play with a bare --demo.
inline constexpr const char* kDefaultDemoModel = "RHT";

// `instance` tells apart several demo loggers of one model: each gets a serial number and a name
// of its own (instance 0 is the logger a single --demo plays).
std::shared_ptr<VirtualLogger> makeDemoLogger(const QString& model, int instance = 0);

// A comma-separated list of models ("T,RHT"), each canonical; empty when any of them is not
// accepted (`bad` then names it).
QStringList canonicalDemoModels(const QString& list, QString* bad = nullptr);

// The name as the logger spells it ("rht-a" -> "RHT-A", "t-1" -> "T-D"); empty when not accepted.
QString canonicalDemoModel(const QString& model);

// One line naming the accepted models and variants, for usage errors.
QString demoModelsText();
// The name of the demo logger's lock: its own, so a running demo never stands in a real logger's
// way, nor the reverse.
inline constexpr const char* kDemoLockName = "Dorvat 2.0 demo";
// Where the demo logger's lock lives: the user's runtime folder ($XDG_RUNTIME_DIR, or the private
// folder Qt makes in its place). The virtual logger lives inside each program, so one user's demo
// never stands in another user's way; two demos of one user still keep apart, as with a real logger.
QString demoLockDirectory();
