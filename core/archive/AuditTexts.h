#pragma once
// The audit trail's kinds of write and their outcomes as the window names them.
#include <QString>

class Dictionary;
struct AuditRecord;

// "настройка" for "configure", ...; an unknown kind (a newer program's) as it is stored.
QString auditKindText(const QString& kind, const Dictionary& dict);
// "начата" before the write, then "выполнена", "не выполнена" or "не завершена".
QString auditResultText(const AuditRecord& record, const Dictionary& dict);
