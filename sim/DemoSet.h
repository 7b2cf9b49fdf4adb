#pragma once
// The demo loggers a program plays, as both the window and dorvat-cli make them: one virtual logger
// per model named (several of one model numbered), each with its state kept in a folder between
// runs when one is given.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class VirtualLogger;

struct DemoSet
{
    struct Member
    {
        std::shared_ptr<VirtualLogger> logger;
        QString stateFile; // empty: not kept
    };
    std::vector<Member> members;

    // Nothing (with `error` set) for an unknown model, a folder that cannot be made, or a state file
    // that cannot be read or belongs to another logger.
    static std::optional<DemoSet> make(const QStringList& models, const QString& stateFolder, QString* error);

    // Writes every kept state; false with the first reason in `error`.
    bool save(QString* error) const;
};
