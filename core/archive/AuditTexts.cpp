/*
 * Turns the stored kind, stage and result strings of audit rows into the dictionary's texts for
 * display; a string it does not know is returned as stored.
 */
#include "core/archive/AuditTexts.h"

#include "core/archive/ArchiveAudit.h"
#include "core/text/Dictionary.h"

QString auditKindText(const QString& kind, const Dictionary& d)
{
    // The texts are held as references into the dictionary, so the table copies no strings and
    // lives only for this call.
    const struct
    {
        const char* kind;
        const QString& text;
    } kinds[] = {
        {"configure", d.audit_kind_configure},
        {"erase", d.audit_kind_erase},
        {"set-clock", d.audit_kind_set_clock},
        {"state", d.audit_kind_state},
        {"factory-adjustment", d.audit_kind_factory_adjustment},
        {"user-adjustment", d.audit_kind_user_adjustment},
        {"output-parameters", d.audit_kind_output_parameters},
        {"manufacture-date", d.audit_kind_manufacture_date},
        {"clock-correction", d.audit_kind_clock_correction},
    };
    for (const auto& k : kinds)
        if (kind == QLatin1String(k.kind))
            return k.text;
    return kind;
}

QString auditResultText(const AuditRecord& record, const Dictionary& d)
{
    // The stage decides first: a before row reads as started whatever its result field holds.
    if (record.stage == QLatin1String("before"))
        return d.audit_started;
    if (record.result == QLatin1String("done"))
        return d.audit_done;
    if (record.result == QLatin1String("failed"))
        return d.audit_failed;
    if (record.result == QLatin1String("incomplete"))
        return d.audit_incomplete;
    return record.result;
}
