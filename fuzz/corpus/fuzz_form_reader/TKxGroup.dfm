object Form: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Caption = 'Form'
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  ParentColor = False
  ParentShowHint = False
  ClientHeight = 240
  ClientWidth = 320
  object KxGroup1: TKxGroup
    Left = 0
    Top = 0
    Width = 170
    Height = 240
    VertScrollBar.Margin = 10
  end
end
