#pragma once
// The command line speaks English: the program's texts with the English translation file applied
// (its Russian defaults when no translation file is found).
class Dictionary;

const Dictionary& cliDictionary();
