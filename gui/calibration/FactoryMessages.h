#pragma once
// The factory page's messages. The page is the maker's own service tool and speaks Russian
// whatever language the rest of the window uses, so these are fixed texts, not dictionary entries.
#include <QString>

namespace factorymessages {

inline QString recording() { return QStringLiteral("Юстировка невозможна в режиме записи"); }
inline QString rhtpReferences() { return QStringLiteral("Ошибка в полях эталонных значений"); }
inline QString rhtpMeasured() { return QStringLiteral("Ошибка в полях юстировки"); }
inline QString coldJunctionFormat() { return QStringLiteral("Неверный формат ТХ смещения."); }
inline QString zeroReadings() { return QStringLiteral("ВНИМАНИЕ!Показания равны нулю.Юстировка невозможна!"); }
inline QString rhtpEqualMeasured()
{
    return QStringLiteral("Измеренные значения в точках 1 и 2 совпадают. Юстировка невозможна.");
}
// %1: the row of the grid whose value is not a number.
inline QString notANumber(int row)
{
    return QStringLiteral("Значение в строке %1 не является числом. Данные не записаны.").arg(row);
}
inline QString badCoefficient()
{
    return QStringLiteral("Коэффициент получился недопустимым (бесконечность или не число). Данные не записаны.");
}
inline QString writeFailed()
{
    return QStringLiteral("Прибор не ответил. Юстировочные данные не изменены.");
}
inline QString writePartial()
{
    return QStringLiteral("Запись не завершена: прибор хранит не то, что записывалось, возможно часть новых "
                          "коэффициентов. Показано то, что он хранит сейчас. Проверьте и запишите заново.");
}
inline QString writeUnknown()
{
    return QStringLiteral("Прибор не ответил. Неизвестно, какие юстировочные данные он хранит: возможно, часть "
                          "новых коэффициентов. Прочитайте их заново (кнопка «Прочитать»); до этого файл данных "
                          "не сохраняется.");
}
// %1: the row of the grid whose number does not fit a coefficient.
inline QString outOfRange(int row)
{
    return QStringLiteral("Значение в строке %1 вне допустимого диапазона. Данные не записаны.").arg(row);
}
inline QString busy() { return QStringLiteral("Прибор занят другой операцией. Повторите, когда она завершится."); }
inline QString correctionFormat() { return QStringLiteral("Неверный формат"); }
inline QString correctionRange() { return QStringLiteral("Выход за диапазон"); }
inline QString configWriteFailed() { return QStringLiteral("Прибор не ответил. Запись не завершена."); }

} // namespace factorymessages
