#include "cli/CliDictionary.h"

#include "core/text/Dictionary.h"
#include "gui/app/Translator.h"

const Dictionary& cliDictionary()
{
    static Dictionary dictionary;
    static const bool translated = [] {
        Translator translator;
        if (translator.load(Translator::findEnglishFile()))
            translator.applyTexts(dictionary);
        return true;
    }();
    (void)translated;
    return dictionary;
}
