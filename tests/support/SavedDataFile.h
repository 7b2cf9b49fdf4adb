#pragma once
// The bytes of the data file that saving the device object's data would write; empty when the
// data cannot be saved.
#include <QByteArray>

class Dorvat;
class SessionStore;

QByteArray savedFileBytes(const Dorvat& dorvat, const SessionStore& store);
