#pragma once

class QString;
class QUrl;

// What the browser loads for text typed into its address field, as a browser
// reads it: surrounding blanks are dropped; text without a scheme gets
// "http://"; an empty field opens the portal home page. Only http and https
// addresses with a host are accepted: "javascript:", "file:" and any other
// scheme give an invalid QUrl, so nothing is loaded.
QUrl addressFromTypedText(const QString &text);

// The page an empty address field opens.
QUrl portalHomePage();
