/*
 * Builds the command line's dictionary once, laying the English translation file's texts over the
 * defaults when that file loads.
 */
#include "cli/CliDictionary.h"

#include "core/text/Dictionary.h"
#include "core/text/TranslationFile.h"

const Dictionary& cliDictionary()
{
    static Dictionary dictionary;
    static const bool translated = [] {
        TranslationFile file;
        if (file.load(TranslationFile::findEnglishFile()))
            file.applyTexts(dictionary);
        return true;
    }();
    (void)translated;
    return dictionary;
}
