#include "core/text/Dictionary.h"

#include <array>

namespace {

struct Entry
{
    const char* key; // nullptr: never registered, so no translation file reaches it
    QString Dictionary::*text;
    QStringView russian;
};

// The key is the member's name unless given; listing the member once keeps the two from drifting.
#define ENTRY(member, russian) Entry{#member, &Dictionary::member, u"" russian}
#define KEYED_ENTRY(key, member, russian) Entry{key, &Dictionary::member, u"" russian}
#define UNKEYED_ENTRY(member, russian) Entry{nullptr, &Dictionary::member, u"" russian}

// Registration order. Every key is unique: the right axis has "right_y_axis", so both axis texts
// can be translated.
constexpr auto kEntries = std::to_array<Entry>({
    ENTRY(DeviceName, "Имя устройства"),
    ENTRY(TypeWrite, "Тип записи"),
    ENTRY(PeriodWrite, "Период записи"),
    ENTRY(Type_Start, "Тип старта"),
    ENTRY(DayCycles, "Суточные циклы"),
    ENTRY(DateStart, "Дата старта"),
    ENTRY(DateEnd, "Дата окончания"),
    ENTRY(TimeStart, "Время старта"),
    ENTRY(TimeEnd, "Время окончания"),
    ENTRY(Indication, "Индикация через 10 секунд"),
    ENTRY(SetStatus, "Установка статуса"),
    ENTRY(Save, "Cохранить"),
    ENTRY(Read, "Прочитать"),
    ENTRY(ParamName, "Наименование параметра"),
    ENTRY(ParamVal, "Значение параметра"),
    ENTRY(DataLogger, "Автономный регистратор"),
    ENTRY(ManufactureDate, "Дата изготовления"),
    ENTRY(SerialNumber, "Серийный номер"),
    ENTRY(_reading, "Чтение данных..."),
    ENTRY(THigh, "Верхнее значение T,C"),
    ENTRY(TLow, "Нижнее значение Т,C"),
    ENTRY(MaxTime, "Макс. допустимое время"),
    ENTRY(LimitHigh, "Верхняя граница"),
    ENTRY(LimitLow, "Нижняя граница"),
    ENTRY(ViolaOfHigh, "Нарушение верхней границы"),
    ENTRY(ViolaOfLow, "Нарушение нижней границы"),
    ENTRY(OfChannel, " канала "),
    ENTRY(YES, "ДА"),
    ENTRY(NO, "НЕТ"),
    ENTRY(Results, "Результаты"),
    ENTRY(StartAt, "Начало "),
    ENTRY(During, " в течение "),
    ENTRY(RecTime, "Время записи"),
    ENTRY(MeasNumbers, "Количество измерений"),
    ENTRY(MaxValue, "Максимальное значение "),
    ENTRY(MinValue, "Минимальное значение "),
    ENTRY(GraphBuildError, "Для построения графика нужно более 2ух измерений"),
    ENTRY(Period18Error, "Период не может быть больше 18ч"),
    ENTRY(TempAllowed, "Допустимый диапазон температуры:"),
    ENTRY(HumiAllowed, "Допустимый диапазон влажности:"),
    ENTRY(TimeAllowed, "Разрешенное время не может быть больше "),
    ENTRY(StartDelay, "Задержка старта, мин"),
    UNKEYED_ENTRY(startDelayError, "Ошибка! Поле <Задержка старта> может принимать только целочисленные значения от 0 до 60."),
    ENTRY(WrongT, "Неверно задана температура."),
    ENTRY(WrongH, "Неверно задана влажность."),
    ENTRY(FormatExamples, "Примеры формата: <23,56>,<23,5>,<23>"),
    ENTRY(BoundOf, "Граница"),
    ENTRY(Day, " сут."),
    ENTRY(stat_uknw, "Не.опред."),
    ENTRY(stat_off, "Выключен"),
    ENTRY(stat_on, "Включен"),
    ENTRY(stat_wait, "Ожидание"),
    ENTRY(stat_error, "Ошибка"),
    ENTRY(ts_time, "По времени"),
    ENTRY(ts_butt, "По кнопке"),
    ENTRY(tw_cycl, "Циклическая"),
    ENTRY(tw_full, "До заполнения"),
    ENTRY(t_cold, "Т хол."),
    ENTRY(t_hot, "Т раб."),
    ENTRY(_time, "Время"),
    ENTRY(not_connected, "Не подключено"),
    ENTRY(error_stat, "Ошибка. Неверно задан статус"),
    ENTRY(error_time, "Неверно задано время"),
    ENTRY(error_tw, "Неверно задан тип записи"),
    ENTRY(error_ts, "Неверно задан тип старта"),
    ENTRY(alldata_del, "Все накопленные данные будут удалены. Хотите продолжить?"),
    ENTRY(reconnection, "Переподключение"),
    ENTRY(saved, "Сохранено"),
    ENTRY(number, "Номер"),
    ENTRY(session, "Сессия"),
    ENTRY(create_table_sess, "Строим таблицу сессии"),
    ENTRY(create_graph_sess, "Строим график сессии"),
    ENTRY(time_discharge, "Время разряда батареи"),
    ENTRY(begin_write, "Начало записи"),
    ENTRY(end_write, "Окончание записи"),
    ENTRY(vals_count, "Кол-во значений"),
    ENTRY(_active, "АКТИВНАЯ"),
    ENTRY(no_data_save, "Нет данных для сохранения!"),
    ENTRY(no_data_report, "Нет данных для отчета!"),
    ENTRY(reading_data_sess, "Читаем данные сессии"),
    ENTRY(_color, "Цв."),
    ENTRY(_name, "Имя"),
    ENTRY(_param, "Парам."),
    ENTRY(_mark, "Риска"),
    ENTRY(_unit, "Ед. изм."),
    ENTRY(error_excel, "Ошибка при создании xls. Возможно, Excel не установлен."),
    ENTRY(_book, "книга"),
    ENTRY(error_excel_save, "Не удалось сохранить файл"),
    ENTRY(error_report_convert, "Неверный формат границ!"),
    ENTRY(rep_date_doc, "Дата составления документа: "),
    ENTRY(rep_datetime, "Дата и время записи:"),
    ENTRY(rep_begin, "Начало: "),
    ENTRY(rep_end, "Окончание: "),
    ENTRY(rep_interval, "Период записи: "),
    ENTRY(rep_params, "Измеряемые параметры: "),
    ENTRY(report_example_limits, "Примеры формата: <23,56>,<23,5>,<23>"),
    ENTRY(_temperature, "Температура"),
    ENTRY(_humidity, "Влажность"),
    ENTRY(_from, "от"),
    ENTRY(_to, "до"),
    ENTRY(_temp_cold_junc, "Темп. хол. сп."),
    ENTRY(_temp_hot_junc, "Темп. раб. сп."),
    ENTRY(rep_tabletitle, "Выход за установленные границы"),
    ENTRY(rep_dateandtime, "Дата и время"),
    ENTRY(rep_parameter, "Параметр"),
    ENTRY(rep_object_control, "Объект контроля"),
    ENTRY(rep_organization, "Организация"),
    ENTRY(rep_performer, "Исполнитель"),
    ENTRY(rep_device_type, "Тип прибора: "),
    ENTRY(rep_filters_value, "Фильтры значений: "),
    ENTRY(rep_time_limits, "Границы времени на графике: "),
    ENTRY(rep_filter_match, "(Совпадают с фильтром времени)"),
    ENTRY(_minimum, "Минимум"),
    ENTRY(_maximum, "Максимум"),
    ENTRY(rep_prepare, "ПОДГОТОВКА ОТЧЕТА"),
    ENTRY(rep_doc_name, "Название документа"),
    ENTRY(rep_filter_high_low, "Фильтр по верх и ниж. зн."),
    ENTRY(_channel1, "Канал 1"),
    ENTRY(_channel2, "Канал 2"),
    ENTRY(_high, "верх"),
    ENTRY(_low, "низ"),
    ENTRY(time_filter, "Фильтр времени"),
    ENTRY(rep_sv_settings, "Сохранить настройки"),
    ENTRY(rep_create, "Cформировать отчет"),
    ENTRY(error_table_filter, "НЕВЕРНО заданы границы фильтра"),
    ENTRY(filtering_session, "Фильтрация сессии"),
    ENTRY(_not_used, "Не используется"),
    ENTRY(filter_temp, "Фильтр температуры"),
    ENTRY(filter_hum, "Фильтр влажности"),
    KEYED_ENTRY("_TH", _th, "ТР"),
    KEYED_ENTRY("_TC", _tc, "ТХ"),
    ENTRY(filter_th, "Фильтр темп. раб. сп."),
    ENTRY(filter_tc, "Фильтр темп. хол. сп."),
    ENTRY(adjustment, "ЮСТИРОВКА"),
    ENTRY(mode_auto, "Режим:авто"),
    ENTRY(mode_manual, "Режим:ручной"),
    ENTRY(offset_th, "Смещ. раб. спая"),
    ENTRY(incline_th, "Наклон раб. спая"),
    ENTRY(t_adj, "Т Юст.,°C"),
    ENTRY(_adjust, "Юстир"),
    ENTRY(_adj_reset, "Сброс"),
    ENTRY(adj_incline, "Наклон"),
    ENTRY(adj_offset, "Смещение"),
    ENTRY(adj_set_to_off, "Юстировка невозможна в режиме <включен>"),
    ENTRY(adj_incor_koef, "Неверный формат коэффициентов"),
    ENTRY(adj_incor_t_adj, "Неверный формат поля <Т Юст.,°С>"),
    ENTRY(adj_zero_vals, "ВНИМАНИЕ! Показания равны нулю. Юстировка невозможна"),
    ENTRY(incorr_format, "Неверный формат!"),
    ENTRY(error_file_crc32, "Файл поврежден! Чтение невозможно."),
    ENTRY(FirmwareNumber, "Версия встроенного ПО"),
    ENTRY(UserKoefDiff, "Внимание. Используется пользовательская юстировка!"),
    ENTRY(AdjCrcFail, " Ошибка. Юстировочные данные повреждены!"),
    ENTRY(CopyPrevSettings, "Копир. послед. настройки"),
    ENTRY(measurment, "Измеряемая величина"),
    ENTRY(units, "Единицы измерения"),
    ENTRY(default_units, "Кгс/см^2"),
    ENTRY(scaling_units, "Масшт. ед."),
    ENTRY(filter_pressure, "Фильтр давления"),
    ENTRY(y_axis, "Ось Y"),
    ENTRY(left_y_axis, "Ось Y, слева"),
    ENTRY(right_y_axis, "Ось Y, справа"),
    ENTRY(pressure, "Давление"),
    ENTRY(mm, "мм"),
    ENTRY(Saved2, "Настройки успешно сохранены. Для наблюдения изменений требуется повторная загрузка данных с регистратора."),
    ENTRY(p_units, "мм.рт.ст."),
    ENTRY(not_a_time, "неверное значение времени"),
    ENTRY(write_failed, "Прибор не ответил, конфигурация могла не записаться."),
    ENTRY(cancel_button, "Отмена"),
    ENTRY(download_cancelled, "Загрузка отменена, прежние данные сохранены"),
    ENTRY(download_failed, "Прибор не отвечает: загрузка прервана, прежние данные сохранены"),
    ENTRY(erase_failed, "Связь с прибором нарушена: стирание не завершено. Проверьте кабель и повторите стирание"),
    // Data file faults.
    ENTRY(error_not_data_file, "Это не файл данных программы. Выберите файл .dvt, сохраненный программой."),
    ENTRY(error_file_open, "Не удалось открыть файл %1: %2. Проверьте, что файл существует и доступен для чтения."),
    ENTRY(error_file_save, "Не удалось сохранить файл %1: %2. Выберите другую папку или другое имя; прежний файл не изменен."),
    ENTRY(error_save_invalid, "Данные не удалось подготовить к сохранению. Загрузите данные из прибора заново."),
    ENTRY(error_record_size, "Данные этой модели нельзя сохранить в файл данных: в записи %1 знач., а файл хранит %2. Экспортируйте их в таблицу."),
    ENTRY(error_sessions_mismatch, "Загруженные данные не совпадают с таблицей сессий (сессий: %1, в таблице: %2). Загрузите данные из прибора заново."),
    ENTRY(download_wrong_answer, "Прибор ответил неверно: загрузка прервана, прежние данные сохранены. Проверьте кабель и повторите загрузку"),
    ENTRY(logger_busy, "Прибор занят другой программой"),
    ENTRY(logger_busy_other_user, "Прибор занят программой другого пользователя"),
    ENTRY(lock_open_failed, "Не удалось открыть файл блокировки прибора:"),
    // Added: report statistics per channel, the report preview and its PDF, report.ini errors.
    ENTRY(rep_statistics, "Статистика по каналам:"),
    ENTRY(stat_samples, "измерений"),
    ENTRY(stat_minimum, "мин."),
    ENTRY(stat_maximum, "макс."),
    ENTRY(stat_mean, "среднее"),
    ENTRY(stat_mkt, "средняя кинетическая температура"),
    ENTRY(stat_above, "время выше"),
    ENTRY(stat_below, "время ниже"),
    ENTRY(preview_title, "Просмотр отчета"),
    ENTRY(preview_first, "Первая страница"),
    ENTRY(preview_prev, "Предыдущая страница"),
    ENTRY(preview_next, "Следующая страница"),
    ENTRY(preview_last, "Последняя страница"),
    ENTRY(preview_page_of, "из %1"),
    ENTRY(preview_zoom_in, "Увеличить"),
    ENTRY(preview_zoom_out, "Уменьшить"),
    ENTRY(preview_fit_width, "По ширине"),
    ENTRY(preview_print, "Печать..."),
    ENTRY(preview_pdf, "Сохранить в PDF..."),
    ENTRY(preview_close, "Закрыть"),
    ENTRY(pdf_filter, "Документ PDF (*.pdf)"),
    ENTRY(pdf_writing, "Запись PDF"),
    ENTRY(pdf_write_failed, "Не удалось записать файл PDF: "),
    ENTRY(report_ini_failed, "Не удалось сохранить report.ini: "),
    // Added: user adjustment and output parameters.
    ENTRY(adj_write_failed, "Прибор не отвечает: юстировочные данные не изменены"),
    ENTRY(adj_range_not_number, "Границы диапазона должны быть числами. Ничего не записано."),
    ENTRY(adj_symbol_not_saved, "Обозначение не сохранено: файл report.ini недоступен для записи"),
    ENTRY(export_progress, "Экспорт в Excel"),
    ENTRY(export_cancelled, "Экспорт отменён, файл не записан"),
    ENTRY(save_chart_picture, "Сохранить рисунок графика..."),
    ENTRY(save_chart_failed, "Не удалось записать файл рисунка. Выберите другую папку или имя файла."),
    // Added: the hour in the chart time labels; a logger present that cannot be opened.
    ENTRY(hour_suffix, "ч"),
    ENTRY(logger_no_permission, "Нет доступа к прибору"),
    ENTRY(udev_rule_hint,
          "Нет прав на прибор %1. Установите правило udev: sudo cp packaging/linux/70-dorvat.rules "
          "/etc/udev/rules.d/ && sudo udevadm control --reload && sudo udevadm trigger, затем "
          "подключите прибор заново."),
});

#undef ENTRY
#undef KEYED_ENTRY
#undef UNKEYED_ENTRY

} // namespace

// Every text member must have a row above.
static_assert(sizeof(Dictionary) == kEntries.size() * sizeof(QString) + sizeof(TextRegistry));

Dictionary::Dictionary()
{
    buildDictionary();
}

void Dictionary::buildDictionary()
{
    registry_.clear();
    for (const Entry& entry : kEntries) {
        QString& text = this->*entry.text;
        text = entry.russian.toString();
        if (entry.key)
            registry_.add(QString::fromLatin1(entry.key), &text);
    }
}
