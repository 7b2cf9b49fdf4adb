#pragma once
// The named-profile items of the "Инструменты" menu: "Сохранить профиль как..." and
// "Удалить профиль". Both work on the settings table, so they are offered while a logger is
// connected and idle, like "Загрузить из прибора".
#include <QObject>

class Dorvat;
class ProfileRow;
class QAction;
class TMainForm;

class ProfileMenu : public QObject
{
    Q_OBJECT
public:
    ProfileMenu(TMainForm& window, const Dorvat& dorvat, ProfileRow& profiles, QObject* parent = nullptr);

    QAction* saveAction() const { return save_; }
    QAction* deleteAction() const { return delete_; }

public slots:
    void saveProfileAs();
    void deleteChosenProfile();
    void retranslate();

private:
    TMainForm& window_;
    const Dorvat& dorvat_;
    ProfileRow& profiles_;
    QAction* save_;
    QAction* delete_;
};
