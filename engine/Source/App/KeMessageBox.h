#pragma once

#include <string>

// The failure report of the whole program. Constructing one shows it at once;
// kind 2 (fatal) never returns: the program ends with status 1.
class KeMessageBox {
public:
    enum Kind { Information = 0, Warning = 1, Fatal = 2 };

    KeMessageBox(std::string caption, std::string text, int kind);
    KeMessageBox(const KeMessageBox&) = delete;
    KeMessageBox& operator=(const KeMessageBox&) = delete;

    void Show() const;

    const std::string& Caption() const { return m_caption; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_caption;
    std::string m_text;
    int m_kind;
};
