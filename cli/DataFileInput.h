#pragma once
// Opening a data file for the subcommands that read one: the device object and the sessions as
// they were when the file was saved.
#include "core/device/Dorvat.h"
#include "core/files/DataFileImage.h"
#include "core/measure/SessionStore.h"

#include <QString>
#include <memory>

class DataFileInput
{
public:
    DataFileInput();
    ~DataFileInput();

    // ExitOk, or the exit code after printing why the file cannot be used.
    int open(const QString& path);
    // The same for content made in memory (an archived logger's history); `name` calls it.
    int open(const DataFileImage& image, const QString& name);

    const Dorvat& dorvat() const { return *dorvat_; }
    const SessionStore& store() const { return store_; }

private:
    std::unique_ptr<HidBackend> noDevices_;
    std::unique_ptr<Dorvat> dorvat_;
    SessionStore store_;
};
