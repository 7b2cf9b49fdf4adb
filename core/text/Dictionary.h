#pragma once
// The program's own texts: every text the code puts on the screen is one of these members, read at
// the moment it is needed. Each starts as its Russian default; the translation file replaces texts by
// key through the registry. A member is named like its key, except `_th` and `_tc` (keys "_TH" and
// "_TC": an underscore before a capital is reserved in C++) and `startDelayError`, which has no key
// and so always stays Russian.
#include "core/text/TextRegistry.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

class Dictionary
{
public:
    // Gives every entry its Russian default and registers it (buildDictionary).
    Dictionary();
    Q_DISABLE_COPY_MOVE(Dictionary) // the registry points into this object

    // Resets every entry to its Russian default and registers the keyed ones in their fixed order.
    void buildDictionary();

    // Registered (key, text) pairs in registration order; keys compare case-insensitively.
    const TextRegistry& registry() const { return registry_; }
    // Sets the first entry registered with `key` (any case); false for an unknown key.
    bool translate(QStringView key, const QString& text) { return registry_.translate(key, text); }

    QString DeviceName;
    QString TypeWrite;
    QString PeriodWrite;
    QString Type_Start;
    QString DayCycles;
    QString DateStart;
    QString DateEnd;
    QString TimeStart;
    QString TimeEnd;
    QString Indication;
    QString SetStatus;
    QString Save;
    QString Read;
    QString ParamName;
    QString ParamVal;
    QString DataLogger;
    QString ManufactureDate;
    QString SerialNumber;
    QString _reading;
    QString THigh;
    QString TLow;
    QString MaxTime;
    QString LimitHigh;
    QString LimitLow;
    QString ViolaOfHigh;
    QString ViolaOfLow;
    QString OfChannel;
    QString YES;
    QString NO;
    QString Results;
    QString StartAt;
    QString During;
    QString RecTime;
    QString MeasNumbers;
    QString MaxValue;
    QString MinValue;
    QString GraphBuildError;
    QString Period18Error;
    QString TempAllowed;
    QString HumiAllowed;
    QString TimeAllowed;
    QString StartDelay;
    QString startDelayError;
    QString WrongT;
    QString WrongH;
    QString FormatExamples;
    QString BoundOf;
    QString Day;
    QString stat_uknw;
    QString stat_off;
    QString stat_on;
    QString stat_wait;
    QString stat_error;
    QString ts_time;
    QString ts_butt;
    QString tw_cycl;
    QString tw_full;
    QString t_cold;
    QString t_hot;
    QString _time;
    QString not_connected;
    QString error_stat;
    QString error_time;
    QString error_tw;
    QString error_ts;
    QString alldata_del;
    QString reconnection;
    QString saved;
    QString number;
    QString session;
    QString create_table_sess;
    QString create_graph_sess;
    QString time_discharge;
    QString begin_write;
    QString end_write;
    QString vals_count;
    QString _active;
    QString no_data_save;
    QString no_data_report;
    QString reading_data_sess;
    QString _color;
    QString _name;
    QString _param;
    QString _mark;
    QString _unit;
    QString error_excel;
    QString _book;
    QString error_excel_save;
    QString error_report_convert;
    QString rep_date_doc;
    QString rep_datetime;
    QString rep_begin;
    QString rep_end;
    QString rep_interval;
    QString rep_params;
    QString report_example_limits;
    QString _temperature;
    QString _humidity;
    QString _from;
    QString _to;
    QString _temp_cold_junc;
    QString _temp_hot_junc;
    QString rep_tabletitle;
    QString rep_dateandtime;
    QString rep_parameter;
    QString rep_object_control;
    QString rep_organization;
    QString rep_performer;
    QString rep_device_type;
    QString rep_filters_value;
    QString rep_time_limits;
    QString rep_filter_match;
    QString _minimum;
    QString _maximum;
    QString rep_prepare;
    QString rep_doc_name;
    QString rep_filter_high_low;
    QString _channel1;
    QString _channel2;
    QString _high;
    QString _low;
    QString time_filter;
    QString rep_sv_settings;
    QString rep_create;
    QString error_table_filter;
    QString filtering_session;
    QString _not_used;
    QString filter_temp;
    QString filter_hum;
    QString _th;
    QString _tc;
    QString filter_th;
    QString filter_tc;
    QString adjustment;
    QString mode_auto;
    QString mode_manual;
    QString offset_th;
    QString incline_th;
    QString t_adj;
    QString _adjust;
    QString _adj_reset;
    QString adj_incline;
    QString adj_offset;
    QString adj_set_to_off;
    QString adj_incor_koef;
    QString adj_incor_t_adj;
    QString adj_zero_vals;
    QString incorr_format;
    QString error_file_crc32;
    QString FirmwareNumber;
    QString UserKoefDiff;
    QString AdjCrcFail;
    QString CopyPrevSettings;
    QString measurment;
    QString units;
    QString default_units;
    QString scaling_units;
    QString filter_pressure;
    QString y_axis;
    QString left_y_axis;
    QString right_y_axis;
    QString pressure;
    QString mm;
    QString Saved2;
    QString p_units;
    // Added: a time cell whose text is no time of day (shown after the text in quotes).
    QString not_a_time;
    // Added: a configuration write during which the logger stopped answering.
    QString write_failed;
    // Added: a block write cut off part-way, and the damaged block the next identification finds.
    QString config_incomplete;
    QString config_damaged;
    QString config_rewrite_question;
    // Added: the adjustment block held is unknown after a failed write: nothing converts with it.
    QString adj_must_reread;
    // Added: the download's Cancel button and the outcomes of a stopped download or erase.
    QString cancel_button;
    QString download_cancelled;
    QString download_failed;
    QString erase_failed;
    // Added: data file faults, each saying what to do (%1, %2: the file and the system's reason, or
    // the two counts that disagree).
    QString error_not_data_file;
    QString error_file_open;
    QString error_file_save;
    QString error_save_invalid;
    QString error_record_size;
    QString error_sessions_mismatch;
    // Added: answers of the logger that are not what was asked, and the logger's lock.
    QString download_wrong_answer;
    QString logger_busy;
    QString logger_busy_other_user;
    QString lock_open_failed;
    // Added: report statistics per channel, the report preview and its PDF, report.ini errors.
    QString rep_statistics;
    QString stat_samples;
    QString stat_minimum;
    QString stat_maximum;
    QString stat_mean;
    QString stat_mkt;
    QString stat_above;
    QString stat_below;
    QString preview_title;
    QString preview_first;
    QString preview_prev;
    QString preview_next;
    QString preview_last;
    QString preview_page_of;
    QString preview_zoom_in;
    QString preview_zoom_out;
    QString preview_fit_width;
    QString preview_print;
    QString preview_pdf;
    QString preview_close;
    QString pdf_filter;
    QString pdf_writing;
    QString pdf_write_failed;
    QString report_ini_failed;
    // Added: user adjustment and output parameters (failed exchanges, output range, report.ini).
    QString adj_write_failed;
    QString adj_range_not_number;
    QString adj_symbol_not_saved;
    // Added: the workbook export's progress text and the outcome of a cancelled export.
    QString export_progress;
    QString export_cancelled;
    // Added: saving a chart as a picture from its context menu.
    QString save_chart_picture;
    QString save_chart_failed;
    // Added: why a file could not be read or written.
    QString file_no_space;
    QString file_no_permission;
    QString file_no_folder;
    QString file_not_found;
    QString file_is_directory;
    QString file_is_device;
    QString file_is_fifo;
    QString file_is_socket;
    QString file_read_only_disk;
    QString file_too_large;
    QString file_link_unusable;
    QString file_name_too_long;
    QString file_io_error;
    QString file_library_failed;
    QString file_other_error;
    // Added: adjustment writes whose outcome is not the one asked for, a busy logger, values out of range.
    QString adj_write_partial;
    QString adj_write_unknown;
    QString adj_unknown;
    QString adj_logger_busy;
    QString adj_koef_range;
    QString adj_range_too_large;
    QString error_adjustment_unknown;
    // Added: report values beyond the number range (an overflowing conversion).
    QString rep_not_finite;
    QString stat_not_finite;
    QString stat_no_reading;

    // Added: the download archive (its errors, the archive tab and its options).
    QString archive_bad_location;
    QString archive_no_driver;
    QString archive_open_failed;
    QString archive_newer_schema;
    QString archive_write_failed;
    QString archive_read_failed;
    QString archive_not_found;
    QString archive_bad_data_file;
    QString archive_tab;
    QString archive_col_serial;
    QString archive_col_model;
    QString archive_col_name;
    QString archive_col_downloaded;
    QString archive_col_sessions;
    QString archive_col_records;
    QString archive_col_host;
    QString archive_col_user;
    QString archive_col_extends;
    QString archive_filter_serial;
    QString archive_filter_name;
    QString archive_filter_from;
    QString archive_filter_to;
    QString archive_filter_show;
    QString archive_open;
    QString archive_export;
    QString archive_delete;
    QString archive_delete_question;
    QString archive_enabled;
    QString archive_location;
    QString archive_location_hint;
    QString archive_apply;
    QString archive_archived;
    QString archive_settings_failed;
    QString archive_not_an_address;
    QString archive_password_in_address;
    QString archive_bad_port;
    QString archive_bad_option;
    QString archive_no_data_folder;
    QString archive_unknown_kind;
    // The archive's history view: loggers over a date range, runs beyond a bound.
    QString history_downloads_section;
    QString history_section;
    QString history_loggers;
    QString history_channel;
    QString history_bound;
    QString history_above;
    QString history_below;
    QString history_range_of;
    QString history_report;
    QString history_col_channel;
    QString history_col_start;
    QString history_col_end;
    QString history_col_duration;
    QString history_col_extreme;
    QString history_choose_loggers;
    QString history_bad_bound;
    QString history_no_readings;
    QString history_excursions;
    QString audit_not_recorded;
    QString audit_row_changed;
    QString audit_row_missing;
    QString audit_rows_missing;
    QString audit_row_unlinked;
    QString archive_file_changed;
    QString archive_file_missing;
    QString archive_file_unhashed;
    QString archive_verified;
    QString archive_verify_failed;
    QString audit_section;
    QString audit_col_time;
    QString audit_col_kind;
    QString audit_col_result;
    QString audit_col_program;
    QString audit_col_change;
    QString audit_started;
    QString audit_done;
    QString audit_failed;
    QString audit_incomplete;
    QString audit_kind_configure;
    QString audit_kind_erase;
    QString audit_kind_set_clock;
    QString audit_kind_state;
    QString audit_kind_factory_adjustment;
    QString audit_kind_user_adjustment;
    QString audit_kind_output_parameters;
    QString audit_kind_manufacture_date;
    QString audit_kind_clock_correction;
    QString report_archive_entry;
    // Added: the archive's readings across downloads (history, excursions).
    QString archive_unknown_argument;
    QString archive_needs_value;
    QString archive_serial_number;
    QString archive_date_time;
    QString archive_one_bound;
    QString archive_channel_number;
    QString archive_min_duration;
    QString archive_history_usage;
    QString archive_history_name;
    QString archive_excursions_usage;
    QString archive_no_readings;
    QString archive_sessions_left_out;
    // Added: what the program keeps for its user, questions before unsaved data is lost, named profiles.
    QString recent_files;
    QString unsaved_data_question;
    QString unsaved_data_note;
    QString erase_question;
    QString file_saved;
    QString save_profile_as;
    QString profile_name_prompt;
    QString delete_profile;
    QString delete_profile_question;
    QString choose_profile_first;
    QString profile_name_reserved;
    QString profile_write_failed;
    QString settings_write_failed;
    QString language_menu;
    QString profile_replace_question;
    QString profile_delete_failed;
    // Added: the hour in the chart time labels; a logger present that cannot be opened.
    QString hour_suffix;
    QString logger_no_permission;
    QString udev_rule_hint;
    // Added: what the command line's configure refuses (settings the logger cannot hold, names it
    // cannot keep, unknown profile keys, erasing without being asked).
    QString cfg_no_limits;
    QString cfg_no_humidity_limits;
    QString cfg_no_start_delay;
    QString name_too_long;
    QString name_not_storable;
    QString name_control_character;
    QString cfg_refused;
    QString profile_unknown_key;
    QString configure_needs_yes;
    QString nothing_written;
    // Added: a logger of a round over every logger present that failed.
    QString logger_failed;
    // Added: the command line's report program missing, not starting, or started on its own.
    QString report_program_missing;
    QString report_program_unstartable;
    QString report_program_alone;

private:
    TextRegistry registry_;
};
